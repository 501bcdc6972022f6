// The playfield's edges, (100, 100)-(700, 500): where the actors walk, fly and turn.
#pragma once

constexpr int kPlayfieldLeft = 100;
constexpr int kPlayfieldTop = 100;
constexpr int kPlayfieldRight = 700;
constexpr int kPlayfieldBottom = 500;
