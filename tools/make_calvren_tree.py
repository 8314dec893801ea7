#!/usr/bin/env python3
"""Builds calvren's built-in opening tree from a Polyglot book.

Follows the book from the start position, keeps its frequent moves (most likely lines
first, up to a fixed number of entries and plies), scales each node's weights to 1..15
and writes compact/opening_tree_data.cpp: 16-bit pre-order entries plus packed 4-bit
weights. The output depends only on the book, so reruns reproduce it byte for byte.

usage: make_calvren_tree.py [--book FILE] [--random64 FILE] [--out FILE]
"""
import argparse
import heapq
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

TREE_ENTRIES = 5149      # entries in the finished tree
MAX_PLIES = 28           # deepest line
MIN_SHARE = 0.04         # a book move below this share of its position's weight is dropped

# The start position's moves are fixed: (from, to, weight) in this order.
ROOT_MOVES = [("e2", "e4", 15), ("d2", "d4", 8), ("c2", "c4", 4), ("g1", "f3", 5)]

START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
PIECE_ORDER = "pPnNbBrRqQkK"  # Polyglot piece index order


def load_random64(path):
    values = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                values.append(int(line, 16))
    if len(values) != 781:
        sys.exit("expected 781 Random64 values in %s, found %d" % (path, len(values)))
    return values


def load_book(path):
    data = open(path, "rb").read()
    if len(data) % 16:
        sys.exit("%s is not a whole number of 16-byte records" % path)
    book = {}
    for off in range(0, len(data), 16):
        key, move, weight, _learn = struct.unpack_from(">QHHI", data, off)
        book.setdefault(key, []).append((move, weight))
    return book


class Position:
    """Just enough chess to replay book moves and key the positions reached."""

    def __init__(self):
        self.cells = [None] * 64  # index = rank * 8 + file
        placement, side, castling, _ep, _h, _m = START_FEN.split()
        for r, row in enumerate(placement.split("/")):
            f = 0
            for c in row:
                if c.isdigit():
                    f += int(c)
                else:
                    self.cells[(7 - r) * 8 + f] = c
                    f += 1
        self.white = side == "w"
        self.castling = set(castling)
        self.ep = None  # square passed over by the last double push

    def copy(self):
        p = Position.__new__(Position)
        p.cells = list(self.cells)
        p.white = self.white
        p.castling = set(self.castling)
        p.ep = self.ep
        return p

    def key(self, rnd):
        k = 0
        for sq, c in enumerate(self.cells):
            if c is not None:
                k ^= rnd[64 * PIECE_ORDER.index(c) + sq]
        for i, right in enumerate("KQkq"):
            if right in self.castling:
                k ^= rnd[768 + i]
        if self.ep is not None:
            # Polyglot counts the en-passant file only when a pawn can take there.
            pawn = "P" if self.white else "p"
            behind = self.ep - 8 if self.white else self.ep + 8
            f = self.ep % 8
            for df in (-1, 1):
                if 0 <= f + df < 8 and self.cells[behind + df] == pawn:
                    k ^= rnd[772 + f]
                    break
        if self.white:
            k ^= rnd[780]
        return k

    def play(self, frm, to, promo):
        """Plays a Polyglot move; returns (from, to) as calvren generates it."""
        piece = self.cells[frm]
        if piece is None:
            raise ValueError("no piece on the move's origin")
        target = self.cells[to]
        # Castling is written king onto its own rook.
        if piece in "Kk" and target is not None and target == ("R" if piece == "K" else "r"):
            rank = frm - frm % 8
            short = to > frm
            king_to = rank + (6 if short else 2)
            rook_to = rank + (5 if short else 3)
            self.cells[frm] = None
            self.cells[to] = None
            self.cells[king_to] = piece
            self.cells[rook_to] = target
            self.castling -= set("KQ" if piece == "K" else "kq")
            self.ep = None
            self.white = not self.white
            return frm, king_to
        if piece in "Pp" and to == self.ep and target is None:
            self.cells[to - 8 if piece == "P" else to + 8] = None
        self.cells[to] = piece
        self.cells[frm] = None
        if promo:
            letter = " nbrq"[promo]
            self.cells[to] = letter.upper() if piece == "P" else letter
        self.ep = (frm + to) // 2 if piece in "Pp" and abs(to - frm) == 16 else None
        if piece == "K":
            self.castling -= set("KQ")
        if piece == "k":
            self.castling -= set("kq")
        for corner, right in ((0, "Q"), (7, "K"), (56, "q"), (63, "k")):
            if frm == corner or to == corner:
                self.castling.discard(right)
        self.white = not self.white
        return frm, to


def decode(move):
    to = move & 63
    frm = (move >> 6) & 63
    promo = (move >> 12) & 7
    return frm, to, promo


def square(name):
    return (ord(name[1]) - ord("1")) * 8 + (ord(name[0]) - ord("a"))


class Node:
    __slots__ = ("frm", "to", "weight", "children", "book_rank")

    def __init__(self, frm, to, weight, book_rank):
        self.frm, self.to, self.weight, self.book_rank = frm, to, weight, book_rank
        self.children = []


def candidates(book, rnd, pos):
    """Frequent book moves of a position: (share, raw weight, book order, move)."""
    entries = book.get(pos.key(rnd), [])
    total = sum(w for _m, w in entries)
    if total == 0:
        return []
    out = []
    for order, (move, weight) in enumerate(entries):
        share = weight / total
        if share >= MIN_SHARE:
            out.append((share, weight, order, move))
    return out


def build_tree(book, rnd):
    roots = []
    # Most likely line first: (-probability, sequence, parent, position before, move, raw weight,
    # book order, probability, plies). The sequence number keeps ties in a fixed order.
    heap = []
    seq = 0
    root_total = sum(w for _f, _t, w in ROOT_MOVES)

    def push_children(node, pos, prob, plies):
        nonlocal seq
        if plies >= MAX_PLIES:
            return
        for share, weight, order, move in candidates(book, rnd, pos):
            p = prob * share
            seq += 1
            heapq.heappush(heap, (-p, seq, node, pos, move, weight, order, p, plies + 1))

    for order, (f, t, w) in enumerate(ROOT_MOVES):
        pos = Position()
        frm, to = pos.play(square(f), square(t), 0)
        node = Node(frm, to, w, order)
        roots.append(node)
        push_children(node, pos, w / root_total, 1)
    count = len(roots)

    while heap and count < TREE_ENTRIES:
        _prio, _s, parent, pos, move, weight, order, prob, plies = heapq.heappop(heap)
        child_pos = pos.copy()
        frm, to, promo = decode(move)
        frm, to = child_pos.play(frm, to, promo)
        child = Node(frm, to, weight, order)
        parent.children.append(child)
        count += 1
        push_children(child, child_pos, prob, plies)
    if count != TREE_ENTRIES:
        sys.exit("the book yields only %d entries" % count)
    return roots


def scale(siblings):
    top = max(n.weight for n in siblings)
    return [max(1, min(15, (n.weight * 15 + top // 2) // top)) for n in siblings]


def flatten(roots):
    entries, weights = [], []
    deepest = 0

    def walk(siblings, plies, fixed):
        nonlocal deepest
        deepest = max(deepest, plies)
        if not fixed:
            siblings.sort(key=lambda n: (-n.weight, n.book_rank))
        ws = [n.weight for n in siblings] if fixed else scale(siblings)
        for i, (n, w) in enumerate(zip(siblings, ws)):
            x88_from = (n.frm // 8) * 16 + n.frm % 8
            x88_to = (n.to // 8) * 16 + n.to % 8
            e = (x88_from << 8) | x88_to
            if i + 1 < len(siblings):
                e |= 0x8000
            if n.children:
                e |= 0x0080
            entries.append(e)
            weights.append(w)
            if n.children:
                walk(n.children, plies + 1, False)

    walk(roots, 1, True)
    return entries, weights, deepest


def write_source(path, entries, weights, deepest):
    if len(weights) % 2:
        weights = weights + [0]
    packed = [(weights[i] << 4) | weights[i + 1] for i in range(0, len(weights), 2)]
    lines = [
        "// Generated by tools/make_calvren_tree.py from the public-domain Polyglot book; do not edit.",
        "// %d entries, lines up to %d plies." % (len(entries), deepest),
        '#include "opening_tree.h"',
        "",
        "namespace compact {",
        "",
        "const BookNode book_tree[] = {",
    ]
    for i in range(0, len(entries), 12):
        lines.append("    " + " ".join("0x%04x," % e for e in entries[i:i + 12]))
    lines += ["};", "", "const int32_t book_tree_size = %d;" % len(entries), "", "const uint8_t book_weights[] = {"]
    for i in range(0, len(packed), 16):
        lines.append("    " + " ".join("0x%02x," % b for b in packed[i:i + 16]))
    lines += ["};", "", "}  // namespace compact", ""]
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--book", default=os.path.join(ROOT, "data", "book", "public_domain_book.bin"))
    ap.add_argument("--random64", default=os.path.join(HERE, "calvren_polyglot_random64.txt"))
    ap.add_argument("--out", default=os.path.join(ROOT, "compact", "opening_tree_data.cpp"))
    args = ap.parse_args()
    rnd = load_random64(args.random64)
    if Position().key(rnd) != 0x463B96181691FC9C:
        sys.exit("Random64 values do not give the known start-position key")
    book = load_book(args.book)
    roots = build_tree(book, rnd)
    entries, weights, deepest = flatten(roots)
    write_source(args.out, entries, weights, deepest)
    print("%d entries, deepest line %d plies -> %s" % (len(entries), deepest, args.out))


if __name__ == "__main__":
    main()
