// SPDX-License-Identifier: MIT
// Every byte a cell may hold, read through the one table of piece kinds:
// the anchor it points to, the shape it gives at an anchor and the name said
// for it.
#include <gtest/gtest.h>

#include <set>

#include "puzzle/board.h"
#include "puzzle/selection.h"

namespace {

struct Expected {
    std::set<int> codes;
    int anchorOffset;
    Shape shapeAtAnchor;
    const char* name;
};

}  // namespace

TEST(PieceKinds, EveryByteHasTheAnchorShapeAndNameOfItsPiece) {
    const Expected listed[] = {
        {{1, 3, 5, 7}, 0, ShapeVertical, nullptr},
        {{2, 4, 6, 8}, -4, ShapeEmpty, nullptr},
        {{11, 13, 15, 17, 41}, 0, ShapeHorizontal, nullptr},
        {{12, 14, 16, 18, 42}, -1, ShapeEmpty, nullptr},
        {{9}, 0, ShapeSingle, "ｺｿﾞｰ"_sj},
        {{31}, 0, ShapeSquare, "ﾑｽﾒ"_sj},
        {{32}, -1, ShapeEmpty, "ﾑｽﾒ"_sj},
        {{33}, -4, ShapeEmpty, "ﾑｽﾒ"_sj},
        {{34}, -5, ShapeEmpty, "ﾑｽﾒ"_sj},
    };
    const std::pair<std::set<int>, const char*> names[] = {
        {{1, 2, 11, 12}, "ﾁﾁ"_sj},    {{3, 4, 13, 14}, "ﾊﾊ"_sj},   {{5, 6, 15, 16}, "ｹﾞｼﾞｮ"_sj},
        {{7, 8, 17, 18}, "ｹﾞﾅﾝ"_sj}, {{41, 42}, "ﾊﾞﾝﾄｰ"_sj},
    };
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        // Anything not listed (the empty cell, unused codes) stands for itself,
        // has no shape and is called empty.
        Expected e {{}, 0, ShapeEmpty, "ｱｷ"_sj};
        for (const Expected& l : listed) {
            if (l.codes.contains(code)) e = l;
        }
        for (const auto& [codes, name] : names) {
            if (codes.contains(code)) e.name = name;
        }
        ASSERT_NE(e.name, nullptr);
        auto c = static_cast<PieceCode>(code);
        EXPECT_EQ(codeMeanings[c].anchorOffset, e.anchorOffset);
        EXPECT_EQ(shapeOf(c), e.shapeAtAnchor);
        EXPECT_STREQ(pieceName(c), e.name);
    }
}
