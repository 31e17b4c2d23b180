// SPDX-License-Identifier: MIT
// The client's side of SSIP: where it looks for a server, how a text goes as
// SPEAK's data, and what it does with servers that answer wrongly.
#include "platform/speech/ssip.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "fake_speech_server.h"
#include "platform/sjis_literal.h"
#include "platform/speech/speech_client.h"
#include "tests/support/case_names.h"

namespace {

using namespace std::chrono_literals;
using speech::ssip::Address;

// Checks the protocol helpers by table and the client by what a scripted FakeSpeechServer receives
// from it. The helpers are plain calls: settings go in as arguments, and an address, SPEAK's data
// or a level comes out. The client tests start a fake server, put its address in SPEECHD_ADDRESS
// before connect, say words, settle, and only then read the received lines, whose order is the
// thing tested. The fixtures only clear the variable afterwards; each test owns its server.
TEST(SsipAddress, FollowsTheSettingElseTheDefaultSocket) {
    struct Case {
        const char* setting;
        const char* runtimeDir;
        const char* cacheHome;
        const char* home;
        // nullopt means that there is no address to try, which differs from falling back to the
        // default socket.
        std::optional<Address> address;
    };
    // The fields of the other kind stay empty, so comparing whole addresses also shows that
    // nothing stray was filled in.
    auto unixAt = [](const char* path) { return Address {Address::Kind::Unix, path, "", ""}; };
    auto inetAt = [](const char* host, const char* port) { return Address {Address::Kind::Inet, "", host, port}; };
    const Case cases[] = {
        {nullptr, "/run/user/7", nullptr, "/home/u", unixAt("/run/user/7/speech-dispatcher/speechd.sock")},
        {"", "/run/user/7", nullptr, "/home/u", unixAt("/run/user/7/speech-dispatcher/speechd.sock")},
        {nullptr, "", nullptr, "/home/u", unixAt("/home/u/.cache/speech-dispatcher/speechd.sock")},
        {nullptr, nullptr, "/c", "/home/u", unixAt("/c/speech-dispatcher/speechd.sock")},
        {nullptr, nullptr, nullptr, nullptr, std::nullopt},
        {"unix_socket:/tmp/s.sock", "/run/user/7", nullptr, "/home/u", unixAt("/tmp/s.sock")},
        {"unix_socket", "/run/user/7", nullptr, nullptr, unixAt("/run/user/7/speech-dispatcher/speechd.sock")},
        {"unix_socket:", nullptr, nullptr, nullptr, std::nullopt},
        {"inet_socket:192.168.1.5:7000", nullptr, nullptr, nullptr, inetAt("192.168.1.5", "7000")},
        {"inet_socket:speech.example", nullptr, nullptr, nullptr, inetAt("speech.example", "6560")},
        {"inet_socket", nullptr, nullptr, nullptr, inetAt("127.0.0.1", "6560")},
        {"inet_socket::7000", nullptr, nullptr, nullptr, inetAt("127.0.0.1", "7000")},
        {"inet_socket:host:port", nullptr, nullptr, nullptr, std::nullopt},
        {"inet_socket:host:70000", nullptr, nullptr, nullptr, std::nullopt},
        {"pipe:/x", "/run/user/7", nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(speech::ssip::serverAddress(c.setting, c.runtimeDir, c.cacheHome, c.home), c.address)
            << (c.setting ? c.setting : "(unset)");
    }
}

TEST(SsipSpeakData, EndsWithALoneDotAndDoublesLeadingDots) {
    // A line holding a lone dot ends the data, so a dot that starts a line of the text is doubled
    // to keep the text from ending early. Bare line feeds become CR LF as well: "a\n.b" goes as a,
    // then ..b, then the closing dot. A text that already ends its line gets no second line end,
    // and an empty text still sends one empty line before the dot.
    struct Case {
        const char* text;
        const char* data;
    } cases[] = {
        {"ロッカイ", "ロッカイ\r\n.\r\n"},
        {".", "..\r\n.\r\n"},
        {"a\n.b", "a\r\n..b\r\n.\r\n"},
        {"a\r\n.\r\nb", "a\r\n..\r\nb\r\n.\r\n"},
        {"a.b", "a.b\r\n.\r\n"},
        {"a\n", "a\r\n.\r\n"},
        {"", "\r\n.\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(speech::ssip::speakData(c.text), c.data) << c.text;
    }
}

class SsipServer : public testing::Test {
protected:
    void TearDown() override { unsetenv("SPEECHD_ADDRESS"); }
};

TEST_F(SsipServer, TheClientNamesItselfAsksForJapaneseAndSpeaks) {
    speechtest::FakeSpeechServer server;
    setenv("SPEECHD_ADDRESS", server.address().c_str(), 1);
    speech::SpeechClient client;
    ASSERT_TRUE(client.connect(5s));
    client.say("6ｶｲ"_sj);
    // Settling between the two keeps the blank from overtaking a word that is still waiting.
    ASSERT_TRUE(client.settle(5s));
    client.say(" ");
    ASSERT_TRUE(client.settle(5s));
    EXPECT_TRUE(client.connected());
    std::vector<std::string> received = server.received();
    // Eight lines: the name and three settings at connect, then CANCEL, SPEAK and the text for the
    // word, and CANCEL alone for the blank. The check is fatal because the lines below index into
    // the list.
    ASSERT_EQ(received.size(), 8u);
    // Only the start and the end of the name are compared; the part between them is left open.
    EXPECT_EQ(received[0].rfind("SET SELF CLIENT_NAME \"", 0), 0u) << received[0];
    EXPECT_TRUE(received[0].ends_with(":zomo:words\"")) << received[0];
    EXPECT_EQ(std::vector(received.begin() + 1, received.end()),
              (std::vector<std::string> {"SET SELF LANGUAGE ja", "SET SELF PRIORITY message", "SET SELF VOLUME -30",
                                         "CANCEL SELF", "SPEAK", "ロッカイ", "CANCEL SELF"}));
}

// The voice's settings reach the server: its language, rate and volume; and
// the game's words go in English, fuller words after them without cutting
// them off.
TEST_F(SsipServer, TheVoiceTheListenerAskedFor) {
    struct Case {
        speech::Voice voice;
        // The lines expected after the client's name. The rate comes last and only when the voice
        // has one: the first case has none and sends three settings, the others four.
        std::vector<std::string> settings;
    } cases[] = {
        {{words::Language::Japanese, std::nullopt, speech::DefaultSpeechVolume},
         {"SET SELF LANGUAGE ja", "SET SELF PRIORITY message", "SET SELF VOLUME -30"}},
        {{words::Language::English, 50, -100},
         {"SET SELF LANGUAGE en", "SET SELF PRIORITY message", "SET SELF VOLUME -100", "SET SELF RATE 50"}},
        {{words::Language::Japanese, -100, 100},
         {"SET SELF LANGUAGE ja", "SET SELF PRIORITY message", "SET SELF VOLUME 100", "SET SELF RATE -100"}},
    };
    for (const Case& c : cases) {
        // A new server for each case, so that its received lines start empty.
        speechtest::FakeSpeechServer server;
        setenv("SPEECHD_ADDRESS", server.address().c_str(), 1);
        speech::SpeechClient client(speech::SpeechClient::DefaultReplyPatience, c.voice);
        ASSERT_TRUE(client.connect(5s));
        client.say("6ｶｲ"_sj);
        // With false the text goes without a CANCEL of its own and waits behind the word just
        // said, although nothing settles between them. The expected list therefore holds one
        // CANCEL and two SPEAKs.
        client.speak("father down", false);
        ASSERT_TRUE(client.settle(5s));
        std::vector<std::string> received = server.received();
        std::vector<std::string> expected = c.settings;
        // Only the game's word depends on the language: 6ｶｲ goes as "6 moves" or as its reading.
        // The text given to speak arrives as it was passed.
        bool english = c.voice.language == words::Language::English;
        for (const char* s : {"CANCEL SELF", "SPEAK", english ? "6 moves" : "ロッカイ", "SPEAK", "father down"}) {
            expected.push_back(s);
        }
        // Stepping past the first element of an empty vector would be undefined, so the test stops
        // here if nothing came.
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(std::vector(received.begin() + 1, received.end()), expected);
    }
}

TEST(SpeechLevel, ReadsTheSetting) {
    struct Case {
        const char* setting;
        // nullopt stands for no usable level, so that a setting of "0" stays a real level.
        std::optional<int> level;
    } cases[] = {
        {nullptr, std::nullopt},
        {"", std::nullopt},
        {"50", 50},
        {"-100", -100},
        {"+20", 20},
        {"0", 0},
        {"150", 100},
        {"-999", -100},
        {"fast", std::nullopt},
        {"50%", std::nullopt},
        {"5 0", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    // Numbers beyond the range are held to its ends: 150 gives 100 and -999 gives -100. The whole
    // text has to be a number, so "50%" and "5 0" give nothing, and the twenty-digit number is
    // refused rather than held to 100.
    for (const Case& c : cases) {
        EXPECT_EQ(speech::speechLevel(c.setting), c.level) << (c.setting ? c.setting : "(unset)");
    }
}

TEST_F(SsipServer, AServerOverTcpIsReachedToo) {
    // The empty list leaves every reply a proper one; only the transport differs from the tests
    // above.
    speechtest::FakeSpeechServer server({}, speechtest::FakeSpeechServer::Over::Tcp);
    setenv("SPEECHD_ADDRESS", server.address().c_str(), 1);
    speech::SpeechClient client;
    ASSERT_TRUE(client.connect(5s)) << server.address();
    client.say("ﾑｽﾒ"_sj);
    ASSERT_TRUE(client.settle(5s));
    EXPECT_TRUE(client.connected());
    std::vector<std::string> received = server.received();
    // Four lines at connect, then CANCEL, SPEAK and the text, which makes the text index 6.
    ASSERT_EQ(received.size(), 7u);
    EXPECT_EQ(received[6], "ﾑｽﾒ");
}

// What a server may answer wrongly, at connect or later in the game: each
// ends speech for the run, quietly, and the caller never waits long.
struct BadServer {
    // Serves as the test's name, by way of caseName, and as the text printed for a failed case.
    const char* what;
    // Matched by position to what the client sends: the first answers CLIENT_NAME, and a seventh
    // answers the first word's data. Line ends are part of each string, so a reply can also break
    // off in the middle of a line.
    std::vector<std::string> replies;  // "" where the reply is a proper one
    bool connects;                     // the fault comes after connect
    // Left empty where connect is to fail, since it is then not said.
    const char* word;                  // the word said once connected
};

// GoogleTest finds this through the parameter's namespace, so it has to stay beside BadServer.
// Printing the name alone keeps control bytes and the very long replies out of the test output.
void PrintTo(const BadServer& bad, std::ostream* os) { *os << bad.what; }

class SsipBadServer : public testing::TestWithParam<BadServer> {
protected:
    void TearDown() override { unsetenv("SPEECHD_ADDRESS"); }
};

TEST_P(SsipBadServer, EndsSpeechQuietly) {
    const BadServer& bad = GetParam();
    speechtest::FakeSpeechServer server(bad.replies);
    setenv("SPEECHD_ADDRESS", server.address().c_str(), 1);
    // Capture starts before the client exists and is read after the inner block has destroyed it,
    // so output from its construction or its end would be caught too.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        // A short patience for replies, so that a server that never answers
        // is given up on within the test.
        speech::SpeechClient client(300ms);
        bool connected = client.connect(bad.connects ? 10s : 2s);
        EXPECT_EQ(connected, bad.connects);
        if (connected) {
            client.say(bad.word);
            // True means that nothing is left to wait for, not that the word was heard; the next
            // check shows that the server was given up.
            EXPECT_TRUE(client.settle(10s));
            EXPECT_FALSE(client.connected());
        }
        client.say("ｲﾄﾞｰ"_sj);  // ignored, at once
        EXPECT_TRUE(client.settle(1s));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

using speechtest::CloseNow;
using speechtest::NeverAnswer;

// The replies in order: CLIENT_NAME, LANGUAGE, PRIORITY, VOLUME, then CANCEL,
// SPEAK and its data (CANCEL alone for a blank).
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Replies, SsipBadServer,
    testing::Values(
        BadServer {"a short line at connect", {"OK\r\n"}, false, ""},
        BadServer {"an empty line at connect", {"\r\n"}, false, ""},
        BadServer {"garbage at connect", {"Fatal error\r\n"}, false, ""},
        BadServer {"control bytes at connect", {std::string("\0\xff\x1b[2J\r\n", 8)}, false, ""},
        BadServer {"a code without its separator", {"", "201OK\r\n"}, false, ""},
        BadServer {"a refusal at connect", {"", "", "410 ERR\r\n"}, false, ""},
        BadServer {"closed at once", {CloseNow}, false, ""},
        BadServer {"closed in the middle of a line", {"20" + CloseNow}, false, ""},
        BadServer {"closed in the middle of a reply", {"208-one\r\n" + CloseNow}, false, ""},
        BadServer {"an endless line", {std::string(100000, '2')}, false, ""},
        BadServer {"never answering at connect", {NeverAnswer}, false, ""},
        BadServer {"a refusal of the volume", {"", "", "", "410 ERR\r\n"}, false, ""},
        BadServer {"bytes after a reply", {"", "", "", "218 OK\r\nxyz\r\n"}, true, "ﾑｽﾒ"_sj},
        BadServer {"a short line to SPEAK", {"", "", "", "", "", "23\r\n"}, true, "ﾑｽﾒ"_sj},
        BadServer {"a short line to the data", {"", "", "", "", "", "", "2\r\n"}, true, "ﾑｽﾒ"_sj},
        BadServer {"garbage to the data", {"", "", "", "", "", "", "hello\r\n"}, true, "3ｶｲ"_sj},
        BadServer {"a refusal of the data", {"", "", "", "", "", "", "301 ERR\r\n"}, true, "ﾑｽﾒ"_sj},
        BadServer {"a reply of endless lines", {"", "", "", "", "", "", [] {
                       // The hyphen after the code says that more lines follow, and no line with a
                       // space ever closes the reply: 200 lines of 7 bytes, 1400 bytes in all,
                       // without an end.
                       std::string many;
                       for (int i = 0; i < 200; ++i) many += "225-x\r\n";
                       return many;
                   }()}, true, "ﾑｽﾒ"_sj},
        BadServer {"closed in the middle of the data's reply", {"", "", "", "", "", "", "225-1\r\n" + CloseNow}, true, "ﾑｽﾒ"_sj},
        BadServer {"closed before the data", {"", "", "", "", "", "230 OK RECEIVING DATA\r\n" + CloseNow}, true, "ﾑｽﾒ"_sj},
        BadServer {"never answering SPEAK", {"", "", "", "", "", NeverAnswer}, true, "ﾑｽﾒ"_sj},
        BadServer {"never answering the data", {"", "", "", "", "", "", NeverAnswer}, true, "ﾑｽﾒ"_sj},
        BadServer {"a short line to CANCEL", {"", "", "", "", "21\r\n"}, true, " "}),
    [](const testing::TestParamInfo<BadServer>& info) { return gametest::caseName(info.param.what); });
// clang-format on

}  // namespace
