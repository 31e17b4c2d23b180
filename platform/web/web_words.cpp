// SPDX-License-Identifier: MIT
// The page's speech driver.  See web_words.h.
#include "platform/web/web_words.h"

#include <emscripten.h>

#include <optional>
#include <string>

#include "platform/pc98/shift_jis.h"
#include "platform/speech/count_reading.h"
#include "platform/speech/gathered.h"
#include "platform/speech/words.h"

// The page's side (words.js).  A message: the text for the live region, what
// the voice is given, and whether it cuts off the words being said.
// clang-format off
EM_JS(void, zomo_say, (const char* utf8, const char* reading, bool cutsOff), {
    Module.zomoSay(UTF8ToString(utf8), UTF8ToString(reading), cutsOff);
});
// clang-format on
// The language the page's words are in: 1 English, 0 Japanese.
// clang-format off
EM_JS(int, zomo_words_english, (), { return Module.zomoWordsLanguage() === 'en' ? 1 : 0; });
// clang-format on
// Whether the page's setting asks for fuller words.
// clang-format off
EM_JS(int, zomo_fuller_words, (), { return Module.zomoFullerWords() ? 1 : 0; });
// clang-format on

namespace {

words::Language pageLanguage() {
    return zomo_words_english() != 0 ? words::Language::English : words::Language::Japanese;
}

// Always there, so the game keeps its hidden words off the screen as with a
// speech server.
class WebSpeech final : public pc98::SpeechDriver {
public:
    bool available() override { return true; }

    // In Japanese the live region shows the game's word as it stands (ﾑｽﾒ,
    // 6ｶｲ) and the voice is given the count's reading; in English both have
    // the word's translation.  The game's blank says nothing: in a message
    // of its own it goes as a blank, which only cuts off.
    void say(const char* sjisText) override {
        if (sjisText == nullptr) return;
        words::Language language = pageLanguage();
        std::string word = words::spoken(sjisText, language);
        if (language == words::Language::Japanese && !word.empty()) {
            std::optional<std::string> reading = speech::countReading(sjisText);
            std::string text = pc98::utf8OfShiftJis(sjisText);
            gathered_.add(text, reading ? *reading : text, true);
            return;
        }
        gathered_.add(word, word, true);
    }

    void sayText(const char* utf8Text, bool follows) override {
        if (utf8Text != nullptr) gathered_.add(utf8Text, utf8Text, !follows);
    }

    void handOver() override {
        if (!gathered_.any()) return;
        speech::Gathered::Message m = gathered_.take(pageLanguage());
        if (m.text.empty()) m.text = m.reading = " ";
        zomo_say(m.text.c_str(), m.reading.c_str(), m.cutsOff);
    }

    const char* language() override { return words::languageCode(pageLanguage()); }
    bool fullerWords() override { return zomo_fuller_words() != 0; }

private:
    speech::Gathered gathered_;
};

WebSpeech driver;

}  // namespace

namespace web {

pc98::SpeechDriver& webSpeech() { return driver; }

}  // namespace web
