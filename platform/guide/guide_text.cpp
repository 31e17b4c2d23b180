// SPDX-License-Identifier: MIT
// The guide's words, in English and Japanese, each said once; which
// programs each is for.  The game's own texts (終了してもよろしいですか,
// 再挑戦 ？, チャレンジ１) are quoted as the screen shows them.
#include <initializer_list>

#include "guide.h"
#include "guide_parts.h"

namespace guide {

namespace {

using namespace parts;

// An entry: for which programs, what is pressed (empty: a paragraph) and
// what it does.
struct Line {
    // A mask of the bits in guide::parts, joined with |: Terminal 1, Window 2, Page 4, Solver 8,
    // and Games for the first three, 7. sections() keeps a line when the mask shares a bit with
    // the program asked for, so a line for Games stays out of the solver's guide (7 & 8 is 0), and
    // one for Games | Solver, 15, stands in all four.
    unsigned programs;
    // Both languages have to be given, even where they are the same word, as in {"N", "N"}. With
    // the second left out the pointer would be null, and Words::in() builds a std::string from it,
    // which is undefined behaviour. An empty text in both, as in none below, is what makes the
    // entry a paragraph.
    Words key;
    // Held with its backquotes: Words::in() and sections() pass them on untouched, so whoever
    // shows an Item's text has to deal with the literal words marked in it.
    Words text;
};

// A section as it is written down, for all programs at once, before sections() picks out the lines
// of one of them. The table is filled by position, so the order of the fields here is also the
// order of the braces there; moving or inserting a field means going through the whole table.
struct Part {
    // One word for both languages, unlike the title, and not unique in the table: "here" stands
    // there twice, once with only Window lines and once with only Terminal lines. No program has
    // lines in both, so a finished guide holds at most one section of that name.
    const char* name;
    Words title;
    // An initializer_list does not own its lines, it only points at an array the compiler makes
    // for the braces. For guideParts that array lives as long as the table, which is static. A
    // Part built as a local and handed out of its function would be left pointing at lines that
    // are gone.
    std::initializer_list<Line> lines;
    // The last two fields are given by position and may be left off. The "map" part writes only
    // true and keeps onScreen as it is below; a part meant for the command line alone has to write
    // false, false, since onScreen can be reached only by stating map first.
    bool map = false;
    // True unless the entry says otherwise, so a new part turns up in the guide on screen by
    // default. The default in guide::Section is the opposite, false, but has no effect here,
    // because sections() copies this value over it. The parts that turn it off are "options",
    // "output", "settings" and "exit".
    bool onScreen = true;
};

// The key of a paragraph. It holds empty strings and not null pointers, so that Words::in() can
// make a std::string of it, and the Item that comes out has an empty key, which is the sign for a
// paragraph in guide.h.
constexpr Words none {"", ""};

// In the order they are shown.  A part none of whose lines is a program's
// is left out of its guide.
// clang-format off
const Part guideParts[] = {
    {"options",
     {"Command line", "コマンドライン"},
     {
         {Terminal | Window, {"COURSE", "COURSE"},
          {"1 to 5: that course starts at once. Anything else, or no number, starts at choosing a course.",
           "1 から 5：そのコースがすぐ始まる。それ以外の語や、数が無いときはコース選びから。"}},
         {Terminal | Window, {"/F5, /F6", "/F5, /F6"},
          {"A notebook key layout: the cells' keys are the block with F5 (or F6) at its top left. It may stand "
           "anywhere on the line, its F in either case.",
           "ノートパソコン用のキー配置：左上が F5（または F6）のキーの並びでマスを選ぶ。行のどこに置いてもよく、F "
           "は小文字でもよい。"}},
         {Solver, {"COURSE", "COURSE"},
          {"Only that course, 1 to 5; every course without it.", "そのコース（1 から 5）だけ。無ければ全コース。"}},
         {Solver, {"--keys LAYOUT", "--keys LAYOUT"},
          {"Each solution as the keys to press in that key layout: `desktop`, `f5` or `f6`.",
           "解き方を、そのキー配置で押すキーで書く：`desktop`、`f5`、`f6`。"}},
         {Terminal | Window | Solver, {"--help", "--help"},
          {"This text, and nothing else.", "この説明を出すだけで、ほかには何もしない。"}},
         {Terminal | Window | Solver, {"--version", "--version"}, {"The version.", "版を出す。"}},
     },
     false, false},
    {"output",
     {"What it prints", "出力"},
     {
         {Solver, none,
          {"A line for each course: its number, the fewest moves that win it, and the moves. A move is the cell "
           "of the moving piece's top-left corner before the slide (1 to 20, row by row from the top left) and R, "
           "L, U or D for right, left, up or down: `14D` slides the piece whose top-left cell is 14 down one cell.",
           "コースごとに一行：コースの番号、勝つための最少の手数、その手。手は、滑らせる駒の左上のマスの番号（左上から行"
           "ごとに 1 から 20）と、向きの R（右）、L（左）、U（上）、D（下）で書く。`14D` は、左上が 14 "
           "のマスにある駒を一マス下へ滑らせる。"}},
         {Solver, none,
          {"With --keys the moves are the keys a player presses instead: the cell key of the piece whenever the "
           "moving piece changes, then an arrow for each slide. The keys go by the PC-98's names: HOME for Home, "
           "HELP for End, RETURN for Enter (see the cell keys).",
           "--keys を付けると、手の代わりに押すキーを書く：動かす駒が替わるたびにその駒のマスのキー、そして一手ごとに矢"
           "印。キーは PC-98 の名前で書く：Home は HOME、End は HELP、Enter は RETURN（マスのキーの図を参照）。"}},
     },
     false, false},
    {"goal",
     {"The goal", "目的"},
     {
         {Games, none,
          {"Slide the pieces about the box, one cell at a time, until the daughter (娘), the big square piece, "
           "stands right above the exit in the middle of the bottom edge. The exit then fills with marks and the "
           "game says おめでとう (congratulations). Five courses, チャレンジ１ to チャレンジ５, start the pieces "
           "in different places.",
           "駒を一マスずつ滑らせて、大きな四角い駒の娘を、箱の下の辺の真ん中にある出口のすぐ上まで運ぶ。着くと出口に印"
           "が並び、「おめでとう。」と出る。コースはチャレンジ１からチャレンジ５までの五つで、駒の並びがそれぞれ違う。"}},
     }},
    {"pieces",
     {"The pieces", "駒"},
     {
         {Games, {"娘", "娘"}, {"the daughter, 2 by 2 cells", "２マス四方。出口へ運ぶ駒"}},
         {Games, {"父親", "父親"}, {"the father, 1 by 2 cells", "縦か横に２マス"}},
         {Games, {"母親", "母親"}, {"the mother, 1 by 2 cells", "縦か横に２マス"}},
         {Games, {"下女", "下女"}, {"the maid, 1 by 2 cells", "縦か横に２マス"}},
         {Games, {"下男", "下男"}, {"the manservant, 1 by 2 cells", "縦か横に２マス"}},
         {Games, {"小僧", "小僧"}, {"an apprentice, 1 cell", "１マス"}},
         {Games, {"番頭", "番頭"}, {"the head clerk, 2 cells across (course 5)", "横に２マス（コース５）"}},
         {Games, none,
          {"A piece of 1 by 2 cells stands upright or lies across, as its course has it.",
           "２マスの駒は、コースによって縦にも横にも置かれる。"}},
     }},
    {"play",
     {"Playing", "遊び方"},
     {
         {Games, {"1 to 5", "1 から 5"},
          {"Shows that course in the box: the digit keys, the pad's, or F1 to F5.",
           "そのコースを箱に出す（数字キー、テンキー、F1 から F5 のどれでも）。"}},
         {Games, {"Enter", "Enter"},
          {"Starts the course shown, and its clock.", "出ているコースを始める。時計も動き出す。"}},
         {Games, {"cell key", "マスのキー"},
          {"Picks the piece on that cell (the map of cell keys shows which key); the picked piece has a white "
           "frame.",
           "そのマスの駒を選ぶ（どのキーかはマスのキーの図に）。選んだ駒は白い枠で囲まれる。"}},
         {Games, {"arrow keys", "矢印キー"},
          {"Slide the picked piece one cell that way; so do F or A (right), D (left), R (up) and V (down).",
           "選んだ駒をその向きに一マス滑らせる。F か A（右）、D（左）、R（上）、V（下）でも同じ。"}},
         {Window | Page, {"mouse", "マウス"},
          {"Click a piece to pick it; drag it a cell's way to slide it (it is picked first). The mouse plays "
           "only in play: choose a course and answer the questions with the keys.",
           "駒をクリックで選び、ドラッグでその向きに滑らせる（選んでいなくても選ばれる）。マウスは遊んでいる間だけで、"
           "コース選びや問いにはキーで答える。"}},
         {Games, {"N", "N"},
          {"The next key layout: the numeric pad, notebook F5, notebook F6, and round again.",
           "次のキー配置へ：テンキー、ノート F5、ノート F6 の順に回る。"}},
         {Games, {"Space", "Space"},
          {"Says the move count (where a speech server runs).", "手数を声で言う（音声サーバーがあるとき）。"}},
         {Window | Page, {"Shift+Space", "Shift+Space"},
          {"Shows the time played on the last row.", "遊んだ時間を最後の行に出す。"}},
         {Terminal, {"Shift+Space", "Shift+Space"},
          {"Shows the time played on the last row, where the terminal tells Shift+Space from Space (kitty, "
           "foot, xterm, mlterm).",
           "遊んだ時間を最後の行に出す（端末が Shift+Space を Space と区別して送るとき：kitty、foot、xterm、"
           "mlterm）。"}},
         {Games, {"Tab", "Tab"},
          {"Hides the game at once behind a page of ordinary text; Tab again brings it back as it was.",
           "ゲームをすぐに普通の文章の画面で隠す。もう一度 Tab で元どおりに戻る。"}},
         {Games, {"Ctrl", "Ctrl"},
          {"While it is held the game clicks, and every key typed is thrown away.",
           "押している間はカチカチと鳴り、打ったキーは捨てられる。"}},
     }},
    {"questions",
     {"The questions on the last row", "最後の行の問い"},
     {
         {Games, {"Esc", "Esc"},
          {"Asks 終了してもよろしいですか (quit?): Enter quits, Tab goes back to choosing a course, Space or any "
           "other key plays on.",
           "「終了してもよろしいですか」と聞く。Enter で終了、Tab でコース選びに戻る、Space など他のキーで続ける。"}},
         {Games, {"再挑戦 ？", "再挑戦 ？"},
          {"After a win (play again?): Enter goes back to choosing a course, any other key ends the game.",
           "勝った後の問い。Enter でコース選びに戻ってもう一度、他のキーで終了。"}},
     }},
    {"here",
     {"In this window", "このウィンドウでは"},
     {
         {Window, {WindowGuideKey, WindowGuideKey},
          {"Shows this guide over the game, and hides it again, as any other key or a click does. In the guide "
           "Left and Right turn its pages, and L switches between English and 日本語. It shows when the window "
           "opens.",
           "この案内をゲームの上に出し、また消す（他のキーやクリックでも消える）。案内の中では左右の矢印キーでページを"
           "めくり、L で English と日本語を切り替える。ウィンドウを開いたときにも出る。"}},
         {Window, {"Pause", "Pause"}, {"Full screen on and off.", "全画面にする・戻す。"}},
         {Window, {"F12", "F12"},
          {"The kana lock: the main keys type their kana, and the title shows カナ.",
           "カナロック：文字キーがカナを打ち、タイトルに「カナ」と出る。"}},
     }},
    {"here",
     {"In a terminal", "端末では"},
     {
         {Terminal, {"NumLock", "NumLock"},
          {"Keep it on: with it off most terminals send other keys for the pad (kitty and foot tell the pad's "
           "keys either way).",
           "オンにしておく。オフだと多くの端末はテンキーの代わりに別のキーを送る（kitty と foot はどちらでもよい）。"}},
         {Terminal, {"F12", "F12"},
          {"The kana lock: the main keys type their kana.", "カナロック：文字キーがカナを打つ。"}},
         {Terminal, {"Ctrl+C", "Ctrl+C"},
          {"A Ctrl combination, as on the PC-98, not a way out: quit with Esc, then Enter.",
           "PC-98 と同じく Ctrl との組み合わせで、これでは終わらない。終わるには Esc、それから Enter。"}},
     }},
    // The keys that ask for words (the board, the picked piece, the state of
    // play) belong here once the programs have them, for every program that
    // takes them.
    {"listen",
     {"Words for listeners", "聞いて遊ぶ人へ"},
     {
         {Games, none,
          {"These keys never reach the game: they ask for words about the box, said by the speech server (the "
           "page: its live region or its voice). Places are rows 1 to 5 from the top and columns 1 to 4 from "
           "the left.",
           "次のキーはゲームには届かず、箱のようすを言葉で聞く（音声サーバーが言う。ページではライブリージョンか"
           "ページの声）。場所は上から 1 から 5 行、左から 1 から 4 列。"}},
         {Games, {"Ctrl+Shift+B", "Ctrl+Shift+B"},
          {"The board: the daughter first, with where she stands from the exit, then every other piece with its "
           "place, then the empty cells.",
           "盤面：まず娘と、出口から見た娘の位置。次にほかの駒をその場所とともに、最後に空きマス。"}},
         {Games, {"Ctrl+Shift+P", "Ctrl+Shift+P"},
          {"The picked piece, its place and the ways it can slide now.", "選んでいる駒とその場所、いま動ける向き。"}},
         {Games, {"Ctrl+Shift+G", "Ctrl+Shift+G"},
          {"The course, the moves, the time played and the key layout.", "コース、手数、経過時間、キー配置。"}},
         {Games, {"Ctrl+Shift+E, S, D, X", "Ctrl+Shift+E, S, D, X"},
          {"An exploring cursor one cell up, left, right or down, and what stands there; it never picks.",
           "調べるカーソルを上・左・右・下へ１マス動かし、そこにあるものを言う。駒は選ばない。"}},
         {Games, {"Ctrl+Shift+H", "Ctrl+Shift+H"},
          {"What stands under the exploring cursor.", "調べるカーソルの下にあるもの。"}},
         {Terminal, {"F12 with Shift, Ctrl or Alt, then the letter", "Shift か Ctrl か Alt と F12、次にその文字"},
          {"The same, in a terminal that does not pass Ctrl+Shift with a letter on (it arrives from xterm, foot "
           "and mlterm; not from kitty, urxvt, st, xfce4-terminal, Alacritty, tmux or screen).",
           "Ctrl+Shift と文字が届かない端末では、こちらで同じことをする（xterm、foot、mlterm からは届き、kitty、"
           "urxvt、st、xfce4-terminal、Alacritty、tmux、screen からは届かない）。"}},
         {Page, none,
          {"Under the screen: words for screen readers or the browser's voice (never both), fuller words, and "
           "the words in Japanese or English; the page keeps them.",
           "画面の下で選ぶ：スクリーンリーダー向けの言葉かブラウザーの声か（両方は使わない）、詳しい言葉、言葉を日本語"
           "にするか英語にするか。ページが覚えておく。"}},
     }},
    {"map",
     {"Cell keys", "マスのキー"},
     {
         {Games | Solver, none,
          {"Each cell of the box has the key at the same place in a block of 4 by 5 keys. In the desktop layout "
           "the block is the numeric pad, with Home and End above it (the PC-98's HOME CLR and HELP), and = and , "
           "on the main keyboard, as a PC's pad has none; the main keyboard's digits and signs pick the same "
           "cells. The notebook layouts, chosen by N or by /F5 or /F6 on the command line, take the main "
           "keyboard's block under F5 (or F6).",
           "箱のマスには、縦５横４に並んだキーの同じ場所のキーが当たる。デスクトップ用の配置ではテンキーで、その上の "
           "Home と End が PC-98 の HOME CLR と HELP に当たり、= と , は PC のテンキーに無いので文字キーのものを使う"
           "。文字キーの数字や記号でも同じマスを選べる。ノートパソコン用の配置（N キーか、コマンドラインの /F5 か /F6 "
           "で選ぶ）では、文字キーの F5（または F6）の下の並びを使う。"}},
         {Window, none, {"NumLock may be on or off.", "NumLock はオンでもオフでもよい。"}},
         {Terminal, none, {"Keep NumLock on.", "NumLock はオンにしておく。"}},
     },
     true},
    {"settings",
     {"Settings", "設定"},
     {
         {Terminal | Window, none,
          {"The game itself takes only its command line; the programs around it read these from the "
           "environment:",
           "ゲーム自体はコマンドラインだけを読み、次の環境変数はその周りのプログラムが読む："}},
         {Terminal | Window, {"ZOMO_VOLUME", "ZOMO_VOLUME"},
          {"beeper volume, 0 (silent) to 100; 50 unless set", "ビープ音の大きさ、0（無音）から 100。無ければ 50"}},
         {Terminal | Window, {"ZOMO_SPEECH=off", "ZOMO_SPEECH=off"},
          {"no speech server (`0`, `no` and `false` too): the words go to row 2 as hidden words",
           "音声サーバーを使わず（`0`、`no`、`false` でも同じ）、言葉を隠し文字として２行目に書く"}},
         {Terminal | Window, {"SPEECHD_ADDRESS", "SPEECHD_ADDRESS"},
          {"the speech server to use (`unix_socket:/path`, `inet_socket:host:port`)",
           "使う音声サーバー（`unix_socket:/path`、`inet_socket:host:port`）"}},
         {Terminal | Window, {"ZOMO_WORDS=full", "ZOMO_WORDS=full"},
          {"fuller words after the game's own: which piece went which way, why a slide was refused, the quit "
           "question, the course drawn, the win; `pc98` (the default) keeps to the game's own words",
           "ゲームの言葉の後に詳しい言葉を添える：どの駒がどちらへ動いたか、動けない訳、終了の問い、引いたコース、"
           "勝ったとき。`pc98`（既定）ならゲームの言葉だけ"}},
         {Terminal | Window, {"ZOMO_LANG=en", "ZOMO_LANG=en"},
          {"every word in English (`ja`, the default: Japanese)", "言葉をすべて英語で（既定の `ja` は日本語）"}},
         {Terminal | Window, {"ZOMO_SPEECH_RATE", "ZOMO_SPEECH_RATE"},
          {"the speech server's rate, -100 to 100 (unset: the server's own)",
           "音声サーバーの話す速さ、-100 から 100（無ければサーバーのまま）"}},
         {Terminal | Window, {"ZOMO_SPEECH_VOLUME", "ZOMO_SPEECH_VOLUME"},
          {"the speech server's volume, -100 to 100; -30 unless set", "音声サーバーの音量、-100 から 100。無ければ -30"}},
         {Terminal | Window, {"SDL_AUDIODRIVER", "SDL_AUDIODRIVER"},
          {"`dummy` for no sound at all, `disk` to record it into the file `SDL_DISKAUDIOFILE` names",
           "`dummy` で音を出さない。`disk` なら `SDL_DISKAUDIOFILE` の名のファイルに録音する"}},
         {Terminal, {"ZOMO_AMBIGUOUS", "ZOMO_AMBIGUOUS"},
          {"`wide` or `narrow`: how the terminal draws box glyphs, instead of asking it",
           "`wide` か `narrow`：端末が罫線を描く幅。端末に聞く代わりに使う"}},
         {Window, {"ZOMO_WINDOW_SCALE", "ZOMO_WINDOW_SCALE"},
          {"the window's whole scale factor, 1 to 8 (unset: the largest that fits the screen), or `fill` to "
           "fill the screen sharp-edged",
           "ウィンドウの倍率、1 から 8（無ければ画面に収まる最大）。`fill` なら画面いっぱいに、くっきりと"}},
         {Window, {"ZOMO_WINDOW_ASPECT=4:3", "ZOMO_WINDOW_ASPECT=4:3"},
          {"the window's dots 1 by 1.2, as the PC-98's monitor showed them",
           "点を横 1 縦 1.2 で、PC-98 のモニターのように映す"}},
     },
     false, false},
    {"exit",
     {"Exit codes", "終了コード"},
     {
         {Terminal | Window, {"0", "0"}, {"After --help or --version.", "--help か --version の後。"}},
         {Terminal | Window, {"1", "1"},
          {"The game's own ending, as on the PC-98: Esc then Enter, or a key other than Enter after a win.",
           "ゲーム自身の終わり（PC-98 と同じ）：Esc の後の Enter、または勝った後の Enter 以外のキー。"}},
         {Terminal, {"2", "2"},
          {"It could not start: there is no terminal to play in.", "始められなかった：遊ぶ端末が無い。"}},
         {Window, {"2", "2"},
          {"It could not start: there is no display to open the window on, or it cannot show the picture.",
           "始められなかった：ウィンドウを開く画面が無いか、その画面に絵を出せない。"}},
         {Terminal, {"143", "143"},
          {"Ended by the signal TERM (128 and the signal's number: 129 for HUP, 130 for INT).",
           "TERM シグナルで終わった（128 にシグナルの番号を足した数：HUP なら 129、INT なら 130）。"}},
         {Window, {"143", "143"},
          {"The window closed, or the signal TERM.", "ウィンドウを閉じたか、TERM シグナルで終わった。"}},
         {Solver, {"0", "0"}, {"The solutions, or this text, printed.", "解き方か、この説明を出した。"}},
         {Solver, {"1", "1"}, {"The output could not be written.", "出力を書けなかった。"}},
         {Solver, {"2", "2"},
          {"A bad argument, with a line on standard error saying what was wrong.",
           "引数の誤り。何が悪いかを標準エラーに一行で書く。"}},
     },
     false, false},
};
// clang-format on

}  // namespace

// These names are more than display text: zomo-guide compares its PROGRAM argument with them, so
// changing one changes what the build has to pass to that tool. The switch has no default, which
// lets a compiler warn when a Program is added and not named here.
const char* programName(Program program) {
    switch (program) {
    case Program::Terminal: return "zomo";
    case Program::Window: return "zomo-window";
    case Program::Solver: return "zomo-solve";
    // The page has no command line and so no name. The tool does not look it up through this
    // function but tests for the word "page" itself, so the empty name is not matched against an
    // argument.
    case Program::Page: break;
    }
    // Reached for the page, and for a value that is none of the enumerators; without it such a
    // call would run off the end of the function, which is undefined behaviour.
    return "";
}

// Goes through the table once and builds new strings for the one language, so the result is the
// caller's own and may be changed freely. For the page, bit 4, the "options" lines have the masks
// 3, 8 and 11, none of which holds 4, so that part falls away and the guide begins with "goal";
// "pieces", "play", "questions", "listen" and "map" follow.
std::vector<Section> sections(Program program, Language language) {
    std::vector<Section> out;
    const unsigned bit = bitOf(program);
    // The order of the table is the order of the result, for all programs alike: moving a part
    // there moves it in each guide that has it.
    for (const Part& part : guideParts) {
        // Made anew for each part, so that no items are carried over from the part before, whether
        // that one was kept or dropped.
        Section section;
        section.name = part.name;
        section.title = part.title.in(language);
        section.map = part.map;
        section.onScreen = part.onScreen;
        for (const Line& line : part.lines) {
            // The parentheses matter: != binds tighter than &, so without them the mask would be
            // tested against (bit != 0), which is 1, and every program would get the Terminal's
            // lines. One key may have several entries with separate masks: Shift+Space has one for
            // Window | Page (6) and one for Terminal (1), and a program sees just the one that
            // fits it. Masks that overlap would show the key twice.
            if ((line.programs & bit) != 0)
                section.items.push_back(Item {line.key.in(language), line.text.in(language)});
        }
        // A title with nothing under it is left out. This is also what chooses between the two
        // "here" parts: for the window "In a terminal" ends up with no items and is dropped, for
        // the terminal "In this window" is, and the page and the solver lose both.
        if (!section.items.empty()) out.push_back(section);
    }
    return out;
}

// The first two lines are the forms of the command line, the third is empty to set them apart, and
// the last says what the program is. For the terminal game in English the first is "usage: zomo
// [COURSE] [/F5|/F6]". The arguments are spelled out here apart from the "options" part of the
// table, so an option added or renamed has to be changed in both places.
std::vector<std::string> usage(Program program, Language language) {
    const std::string name = programName(program);
    const std::string word = language == Language::Japanese ? "使い方: " : "usage: ";
    // Counted in columns and not in bytes, so that the program's name stands at the same place in
    // both lines. The Japanese word is three full-width characters, a colon and a space: 3 x 2 + 2
    // = 8 columns, but 11 bytes in UTF-8, so its size() would push the second line three columns
    // too far. The English word takes 7 either way.
    const std::string indent(static_cast<std::size_t>(columnsOf(word)), ' ');
    switch (program) {
    // The two games take the same arguments, so they share the lines and differ only in the name
    // and in the closing sentence, which the conditional below picks.
    case Program::Terminal:
    case Program::Window:
        return {word + name + " [COURSE] [/F5|/F6]", indent + name + " --help | --version", "",
                program == Program::Terminal
                    ? Words {"Zomoraki (ゾモラキ), a sliding-block puzzle from the NEC PC-9801, in the terminal.",
                             "ゾモラキ：NEC PC-9801 のスライドパズルを端末で遊ぶ。"}
                          .in(language)
                    : Words {"Zomoraki (ゾモラキ), a sliding-block puzzle from the NEC PC-9801, in a window of "
                             "its own.",
                             "ゾモラキ：NEC PC-9801 のスライドパズルをウィンドウで遊ぶ。"}
                          .in(language)};
    case Program::Solver:
        // The layouts are written out as the words to type, the same three that the --keys entry
        // of the table explains. Unlike the games, the solver has no /F5 or /F6 in its usage.
        return {word + name + " [COURSE] [--keys desktop|f5|f6]", indent + name + " --help | --version", "",
                Words {"The fewest moves that win each course of Zomoraki (ゾモラキ), and the keys that play them.",
                       "ゾモラキの各コースを最少の手数で解き、押すキーも出す。"}
                    .in(language)};
    // With no command line there is no usage to give. The page gets an empty list, not a list with
    // an empty line in it, so a caller that prints line by line prints nothing.
    case Program::Page: break;
    }
    return {};
}

// The numbers are those of guide::Layouts, 0 to 2, and the titles follow the order in which N goes
// round the layouts: the pad, F5, F6.
std::string layoutTitle(int layout, Language language) {
    switch (layout) {
    case 0: return Words {"Numeric pad", "テンキー"}.in(language);
    case 1: return Words {"Notebook F5", "ノート F5"}.in(language);
    // Stands for layout 2, and also takes any number outside the range, so keeping to 0 to 2 is up
    // to the caller; zomo-guide checks its LAYOUT argument before using it. A fourth layout would
    // need a case of its own here, or it would bear the title of F6.
    default: return Words {"Notebook F6", "ノート F6"}.in(language);
    }
}

std::string inUse(Language language) { return Words {"in use", "使用中"}.in(language); }

// Only guideKey and otherLanguage depend on the program, the rest on the language alone. The pair
// for otherLanguage is crossed on purpose of its meaning: it names the language one would change
// to, so an English guide shows 日本語 and a Japanese one shows English, with "L: " before it in the
// window only.
ScreenWords screenWords(Program program, Language language) {
    ScreenWords w;
    w.title = Words {"Zomoraki: how to play", "ゾモラキの遊び方"}.in(language);
    // Empty outside the window, where there is no such key to show. WindowGuideKey is an array of
    // single characters built around WindowGuideLetter and closed with a 0, so it can be read as a
    // C string, "Ctrl+Shift+K". The table's entry for the window uses the same constant, so a
    // change of the letter in guide.h reaches both.
    w.guideKey = program == Program::Window ? WindowGuideKey : "";
    w.guideKeyDoes = Words {"this guide", "この案内"}.in(language);
    w.pages = Words {"Left, Right: pages", "左右の矢印：ページ"}.in(language);
    // The window switches by L; a page by a switch of its own.
    w.otherLanguage = (program == Program::Window ? "L: " : "") + Words {"日本語", "English"}.in(language);
    w.back = Words {"any other key: to the game", "他のキー：ゲームへ"}.in(language);
    w.page = Words {"page", "ページ"}.in(language);
    return w;
}

}  // namespace guide
