"""Game-ending rules read from FEN text: repetition, fifty moves, dead material,
and adjudication by the engines' own scores."""


def repetition_key(fen):
    return " ".join(fen.split()[:4])


def fifty_moves(fen):
    return int(fen.split()[4]) >= 100


def insufficient_material(fen):
    placement = fen.split()[0]
    if any(c in placement for c in "PpRrQq"):
        return False
    minors = [c for c in placement if c in "NnBb"]
    if len(minors) <= 1:
        return True
    if sorted(minors) == ["B", "b"]:
        # Bishops on squares of one colour can never mate.
        colours = []
        for rank_index, row in enumerate(placement.split("/")):
            file = 0
            for c in row:
                if c.isdigit():
                    file += int(c)
                    continue
                if c in "Bb":
                    colours.append((file + rank_index) % 2)
                file += 1
        return colours[0] == colours[1]
    return False


def white_view(score, white_to_move):
    """A ("cp"|"mate", n) score from the mover's view as centipawns from White's view."""
    kind, value = score
    cp = value if kind == "cp" else (30000 - abs(value)) * (1 if value > 0 else -1)
    return cp if white_to_move else -cp


class Adjudicator:
    """Ends a game when both engines agree on a large score for several plies, or on
    a dead level one late in the game."""

    def __init__(self, win_cp=1000, win_plies=4, draw_cp=8, draw_plies=12, draw_after=100, max_plies=400):
        self.win_cp, self.win_plies = win_cp, win_plies
        self.draw_cp, self.draw_plies, self.draw_after = draw_cp, draw_plies, draw_after
        self.max_plies = max_plies
        self.win_run = 0
        self.win_sign = 0
        self.draw_run = 0

    def observe(self, ply, white_score):
        """Records a searched score (White's view); returns a result or None."""
        sign = 1 if white_score >= self.win_cp else -1 if white_score <= -self.win_cp else 0
        if sign != 0 and sign == self.win_sign:
            self.win_run += 1
        else:
            self.win_run = 1 if sign else 0
            self.win_sign = sign
        if self.win_sign and self.win_run >= self.win_plies:
            return "1-0" if self.win_sign > 0 else "0-1"
        self.draw_run = self.draw_run + 1 if abs(white_score) <= self.draw_cp else 0
        if ply >= self.draw_after and self.draw_run >= self.draw_plies:
            return "1/2-1/2"
        if ply >= self.max_plies:
            return "1/2-1/2"
        return None

    def reset_scores(self):
        """Book and random plies report no score: any run of agreement restarts."""
        self.win_run = self.win_sign = self.draw_run = 0


def draw_by_rule(fen, repetitions):
    """Counts the position in repetitions (a dict); True when threefold repetition,
    the fifty-move rule or dead material ends the game."""
    key = repetition_key(fen)
    repetitions[key] = repetitions.get(key, 0) + 1
    return repetitions[key] >= 3 or fifty_moves(fen) or insufficient_material(fen)


def no_move_result(engine, moves):
    """The side to move after moves has no legal move: mate or stalemate? Decided by
    the depth-1 score of the last move in the previous position."""
    engine.set_position(moves[:-1])
    for move, value in engine.legal_moves():
        if move == moves[-1]:
            if value < 100000:
                return "1/2-1/2"
            break
    else:
        return "1/2-1/2"
    # The player of the last move mated.
    return "1-0" if len(moves) % 2 == 1 else "0-1"
