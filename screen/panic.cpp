// SPDX-License-Identifier: MIT
// The panic screen: TAB hides the game at once behind a page of ordinary
// text, the help page of some file utility, and a second TAB brings the game
// back exactly as it was.
#include "screen/panic.h"

#include <cstdint>

#include "app/game_state.h"
#include "feedback/speech.h"
#include "feedback/tunes.h"
#include "platform/platform.h"

// 21 lines that fill the 25 rows exactly once the long ones wrap at column
// 80, so the screen never scrolls; row 2 is blank, since RETURN and ESC
// erase it.
const char* const decoyPage =
    "                                  ＦＣＯＰＹ　ファイル複写ユーティリティ\r\n"
    "          \r\n"
    "　ＦＣＯＰＹは、ドライブの間やディレクトリの間でファイルをまとめて複写します。\r\n"
    "　複写の前に行き先の空き容量を調べ、足りないときは何も書かずに終わります。行き先に同じ名前のファイルがあるときは、"
    "日付を比べて新しいほうを残し、古いほうは拡張子をＢＡＫに変えて取っておきます。日付が同じときは、何もしません。\r\n"
    "\r\n"
    "　書式：　ＦＣＯＰＹ　［ドライブ：］［パス］ファイル名　［ドライブ：］［パス］［ファイル名］　［／Ｖ］　［／Ｓ］　"
    "［／Ｐ］　［／Ａ］　［／Ｑ］\r\n"
    "\r\n"
    "　スイッチの意味は次のとおりです。スイッチは大文字でも小文字でもかまいません。\r\n"
    "　１．／Ｖ　書き込んだあとで読み直し、元のファイルと一致するかを確かめます。\r\n"
    "　２．／Ｓ　下位のディレクトリも含めて複写し、なければ行き先に作ります。\r\n"
    "　３．／Ｐ　一つずつファイル名を表示し、確認してから複写します（Ｙ／Ｎ）。\r\n"
    "　４．／Ａ　アーカイブ属性のあるファイルだけを複写し、複写後に属性を消します。\r\n"
    "　なお、／Ｑを付けると、複写したファイルの名前を一つも画面に表示しません。\r\n"
    "　ワイルドカード（＊と？）を使うと、複数のファイルを一度に指定できます。行き先を省略すると、カレントドライブのカレ"
    "ントディレクトリに複写します。\r\n"
    "\r\n"
    "　終了コード：　０　正常終了　　１　ファイルが見つからない　　２　空き容量不足\r\n"
    "　　　　　　　　３　書き込みエラー　　４　ＳＴＯＰキーによる中止　５　その他\r\n"
    "　中止したときは、途中まで書いたファイルを消して、複写の前の状態に戻します。\r\n"
    "　例：　Ａ＞ＦＣＯＰＹ　Ｂ：＊．ＴＸＴ　Ａ：￥ＤＯＣ　／Ｖ　／Ｓ　／Ｐ　／Ａ\r\n"
    "　　　　Ｂドライブのテキストファイルを、Ａドライブの￥ＤＯＣに複写します。\r\n"
    "　くわしくは、同じディスクにあるＦＣＯＰＹ．ＤＯＣを必ずごらんください。"_sj;

void showPanicScreen() {
    gameState.waitingFor = GameWait::DecoyPage;
    tunePanic();
    int column = cursorColumn();
    int row = cursorRow();
    writeHiddenWord("ﾊﾟﾆｯｸ"_sj);

    std::uint8_t savedScreen[ScreenBufferBytes];
    saveScreen(savedScreen);
    clearScreen();
    moveCursor(1, 1);
    writeText(decoyPage);
    moveCursor(1, 1);

    for (;;) {
        int key = readKey();
        if (key == 13 || key == 27) {
            // The way out, said where a screen reader hears it and nobody sees
            // it; the cursor goes back to row 1.
            writeHiddenWord("ｹﾞﾝｻﾞｲﾊﾟﾆｯｸｶﾞﾒﾝﾃﾞｽ ｺｺｶﾗﾇｹﾃﾞﾙﾆﾜ ﾓｰｲﾁﾄﾞﾀﾌﾞｷｰｦｵｼﾃｸﾀﾞｻｲ"_sj, HiddenBlank::None);
            writeConsole("\033[1A");
        }
        if (key == 9) {
            break;
        }
        tunePanicKey(static_cast<std::uint16_t>(key));
    }

    clearScreen();
    moveCursor(1, 1);
    restoreScreen(savedScreen);
    tuneConfirm();
    writeHiddenWord("ｵｰｹｰ"_sj);
    writeConsole("\033[>5h");
    moveCursor(column, row);
    gameState.waitingFor = GameWait::Nothing;
}
