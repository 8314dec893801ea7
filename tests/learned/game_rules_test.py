#!/usr/bin/env python3
"""Game-ending rules of the self-play and match scripts."""
import os
import sys
import unittest

sys.path.insert(0, sys.argv.pop(1) if len(sys.argv) > 1 else
                os.path.join(os.path.dirname(__file__), "..", "..", "tools", "pst_tuning"))
from game_rules import Adjudicator, draw_by_rule, insufficient_material, white_view  # noqa: E402


class InsufficientMaterial(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("8/8/4k3/8/8/8/8/4K3 w - - 0 1", True),         # bare kings
            ("8/8/4k3/8/8/8/8/3NK3 w - - 0 1", True),        # one knight
            ("8/8/4k3/8/8/8/8/3BK3 b - - 0 1", True),        # one bishop
            ("8/8/2b1k3/8/8/8/8/3BK3 w - - 0 1", True),      # bishops on c6 and d1: both light squares
            ("8/8/3bk3/8/8/8/8/3BK3 w - - 0 1", False),      # d6 dark, d1 light
            ("8/8/4k3/8/8/8/8/2NNK3 w - - 0 1", False),      # two knights: not dead by rule
            ("8/8/4k3/8/8/8/4P3/4K3 w - - 0 1", False),      # a pawn
            ("8/8/4k3/8/8/8/8/3RK3 w - - 0 1", False),       # a rook
        ]
        for fen, dead in cases:
            with self.subTest(fen=fen):
                self.assertEqual(dead, insufficient_material(fen))


class DrawByRule(unittest.TestCase):
    def test_threefold_counts_placement_side_castling_and_ep(self):
        seen = {}
        fen = "4k3/8/8/8/8/8/8/R3K3 w Q - 0 10"
        self.assertFalse(draw_by_rule(fen, seen))
        self.assertFalse(draw_by_rule(fen.replace(" 0 10", " 4 12"), seen))
        self.assertFalse(draw_by_rule(fen.replace(" w Q ", " w - "), seen))  # other rights: new position
        self.assertTrue(draw_by_rule(fen.replace(" 0 10", " 8 14"), seen))

    def test_fifty_moves(self):
        self.assertFalse(draw_by_rule("4k3/8/8/8/8/8/8/R3K3 w - - 99 80", {}))
        self.assertTrue(draw_by_rule("4k3/8/8/8/8/8/8/R3K3 w - - 100 80", {}))


class Adjudication(unittest.TestCase):
    def test_win_needs_agreeing_run(self):
        a = Adjudicator(win_cp=1000, win_plies=4)
        self.assertIsNone(a.observe(40, 1200))
        self.assertIsNone(a.observe(41, 1100))
        self.assertIsNone(a.observe(42, 900))   # run broken
        for ply, cp in ((43, 1000), (44, 1500), (45, 2000)):
            self.assertIsNone(a.observe(ply, cp))
        self.assertEqual("1-0", a.observe(46, 1300))

    def test_sign_change_restarts_run(self):
        a = Adjudicator(win_cp=1000, win_plies=2)
        self.assertIsNone(a.observe(30, 1000))
        self.assertIsNone(a.observe(31, -1000))
        self.assertEqual("0-1", a.observe(32, -5000))

    def test_dead_level_draw_only_late(self):
        a = Adjudicator(draw_cp=8, draw_plies=3, draw_after=100)
        for ply in (60, 61, 62, 63):
            self.assertIsNone(a.observe(ply, 0))
        self.assertEqual("1/2-1/2", a.observe(100, 5))

    def test_ply_limit(self):
        self.assertEqual("1/2-1/2", Adjudicator(max_plies=200).observe(200, 300))

    def test_white_view_of_scores(self):
        self.assertEqual(-35, white_view(("cp", 35), False))
        self.assertEqual(29997, white_view(("mate", 3), True))
        self.assertEqual(29998, white_view(("mate", -2), False))


if __name__ == "__main__":
    unittest.main()
