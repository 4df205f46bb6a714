// Word templates: lookups with template and outer arguments, line breaks, what is kept of the
// text around a template, and the failures; the label component and the label helper on them.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/SceneObject.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/LFrameExtension_Widgets.h"
#include "ui/LTextLocalize.h"
#include "ui/LWordParse.h"

namespace lframe::test {
namespace {

using Args = std::vector<std::string>;

class LWordParseTest : public EngineFixture {
protected:
    LWordParseTest() {
        LWordParse::WordIdToText = [this](int id) {
            ++lookups_;
            auto it = words_.find(id);
            return it == words_.end() ? std::string() : it->second;
        };
    }

    std::map<int, std::string> words_{{7, "Hello {0}"},
                                      {8, "{0} has {1} coins#r{2}"},
                                      {9, "Line one#rLine two"},
                                      {10, "Need {1}"}};
    int lookups_ = 0;
};

TEST_F(LWordParseTest, TemplatesResolveWithTheirOwnAndOuterArguments) {
    struct Case {
        const char* text;
        Args args;
        const char* expected;
    };
    const Case cases[] = {
        {"#{7}", {"Bo"}, "Hello Bo"},
        {"#{7*Bo}", {}, "Hello Bo"},
        {"#{8*Anna*3*today}", {}, "Anna has 3 coins\ntoday"},
        // the template's own arguments first, then the outer ones on the formatted text
        {"#{8*{0}*3*x}", {"Anna"}, "Anna has 3 coins\nx"},
        {"#{9}", {}, "Line one\nLine two"},
        // the text around the template is not kept
        {"Title: #{7*Bo}!", {}, "Hello Bo"},
        // two templates: the first id, the arguments up to the last brace
        {"#{7*a} and #{8}", {}, "Hello a} and #{8"},
        {"plain#rtext {0}", {"x"}, "plain\ntext x"},
        {"#{notanumber}", {}, "#{notanumber}"},
        {"#{99999999999}", {}, "#{99999999999}"},
        {"#{11}", {}, ""},  // a word the table lacks is its empty text
    };
    for (const Case& c : cases) EXPECT_EQ(LWordParse::Parse(c.text, c.args), c.expected) << c.text;
}

TEST_F(LWordParseTest, TheIdFormFormatsAndKeepsLineBreakMarkers) {
    EXPECT_EQ(LWordParse::Parse(8, Args{"Bo", "2", "now"}), "Bo has 2 coins#rnow");
    EXPECT_EQ(LWordParse::Parse(7), "Hello {0}");
    EXPECT_EQ(LWordParse::Parse(11, Args{"x"}), "");
    EXPECT_EQ(LWordParse::MatchStr("#{9}"), "Line one#rLine two");
}

TEST_F(LWordParseTest, AWordTextBeyondItsArgumentsIsShownUnformattedWithAnError) {
    EXPECT_EQ(LWordParse::Parse("#{10*only}"), "Need {1}");
    EXPECT_TRUE(log_.contains(engine::LogType::Error, "Format_Ex Error Need {1}"));
    EXPECT_EQ(log_.count(engine::LogType::Error), 2);  // the format, then the arguments
}

TEST_F(LWordParseTest, WithoutTheLookupBothFormsLogAndGiveTheEmptyText) {
    LWordParse::WordIdToText = {};
    EXPECT_EQ(LWordParse::Parse("#{7*Bo}"), "");
    EXPECT_EQ(LWordParse::Parse(7, Args{"Bo"}), "");
    EXPECT_EQ(log_.count(engine::LogType::Log, "WordIdToText not set"), 2);
    // a text without a template needs no lookup
    EXPECT_EQ(LWordParse::Parse("no template"), "no template");
    EXPECT_EQ(log_.count(engine::LogType::Log, "WordIdToText not set"), 2);
}

TEST_F(LWordParseTest, ALabelShowsItsKeyBeforeTheFirstFrameAndWhenTheKeyChanges) {
    auto object = engine::SceneObject::create("Title");
    auto& label = *object->addComponent<engine::Text>();
    label.setText("unchanged");
    auto& localize = *object->addComponent<LTextLocalize>();
    localize._key = "#{7*Bo}";
    EXPECT_EQ(label.text(), "unchanged");
    step();
    EXPECT_EQ(label.text(), "Hello Bo");
    localize.SetKey("Plain#rtext");
    EXPECT_EQ(label.text(), "Plain\ntext");
    localize.SetKey("");
    EXPECT_EQ(label.text(), "Plain\ntext");  // an empty key changes nothing

    LFrameExtension::DoSetWordId(&label, 8, Args{"Anna", "5", "!"});
    EXPECT_EQ(label.text(), "Anna has 5 coins#r!");
    LFrameExtension::DoSetWordId(nullptr, 8);
}

}  // namespace
}  // namespace lframe::test
