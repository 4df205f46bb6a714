// LFrameExtension collection helpers: adding without duplicates, maps of maps, arrays, deep copies.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/JsonRecord.h"
#include "tools/LFrameExtension_Collection.h"

namespace lframe::test {
namespace {

namespace ext = lframe::LFrameExtension;

TEST(LFrameExtensionCollectionTest, AddExOnMapsOfMapsKeepsTheOldValue) {
    std::map<int, std::map<std::string, int>> byForm;
    // Outer key 1 has no inner map yet, so this first call has to create one; the next call adds
    // to that same inner map.
    EXPECT_TRUE(ext::Add_Ex(byForm, 1, "close", 7));
    EXPECT_TRUE(ext::Add_Ex(byForm, 1, "open", 8));
    // The result reports whether an entry was added: the pair (1, "close") exists, so the call
    // gives false, 7 stays and the inner map still holds two entries.
    EXPECT_FALSE(ext::Add_Ex(byForm, 1, "close", 9));
    EXPECT_EQ(byForm[1]["close"], 7);
    EXPECT_EQ(byForm[1].size(), 2u);

    int found = -1;
    EXPECT_TRUE(ext::TryGetValue_Ex(byForm, 1, "open", found));
    EXPECT_EQ(found, 8);
    EXPECT_FALSE(ext::TryGetValue_Ex(byForm, 1, "missing", found));
    EXPECT_EQ(found, 0);
    // The miss above left 0 in found, so it is set to 5 again; otherwise the 0 checked below could
    // be left over and not written by this lookup.
    found = 5;
    EXPECT_FALSE(ext::TryGetValue_Ex(byForm, 2, "open", found));
    EXPECT_EQ(found, 0);
    EXPECT_EQ(byForm.count(2), 0u) << "a lookup must not create an inner map";

    ext::Clear(byForm);
    EXPECT_TRUE(byForm.empty());
}

TEST(LFrameExtensionCollectionTest, AddExOnListsSetsAndMaps) {
    std::vector<std::string> list{"a"};
    EXPECT_FALSE(ext::Add_Ex(list, "a"));
    EXPECT_TRUE(ext::Add_Ex(list, "b"));
    // A batch skips both what the list holds ("b") and its own repeats (the second "c"), and still
    // returns true because something was added: {a, b} becomes {a, b, c, d}.
    EXPECT_TRUE(ext::Add_Ex(list, {"b", "c", "c", "d"}));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c", "d"}));
    const std::vector<std::string> more{"a", "e"};
    EXPECT_TRUE(ext::Add_Ex(list, more));
    EXPECT_EQ(list.back(), "e");
    EXPECT_EQ(list.size(), 5u);

    std::set<int> set{1};
    EXPECT_FALSE(ext::Add_Ex(set, 1));
    EXPECT_TRUE(ext::Add_Ex(set, 2));

    std::unordered_map<std::string, int> map;
    EXPECT_TRUE(ext::Add_Ex(map, "k", 1));
    EXPECT_FALSE(ext::Add_Ex(map, "k", 2));
    EXPECT_EQ(map["k"], 1);
    EXPECT_EQ(ext::GetValue_Ex(map, "k"), 1);
    // An absent key reads as the value type's default, 0 for int, and the count below shows that
    // the read inserted nothing, unlike operator[].
    EXPECT_EQ(ext::GetValue_Ex(map, "absent"), 0);
    EXPECT_EQ(map.count("absent"), 0u);
}

TEST(LFrameExtensionCollectionTest, KeysValuesLastItemAndRanges) {
    // Written out of order on purpose: std::map sorts by key, so the values come out as 1, 2, 3
    // and not in the written order 2, 1, 3.
    const std::map<std::string, int> map{{"b", 2}, {"a", 1}, {"c", 3}};
    EXPECT_EQ(ext::KeyToArray_Ex(map), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ext::ValueToArray_Ex(map), (std::vector<int>{1, 2, 3}));

    EXPECT_EQ(ext::LastItem(std::vector<int>{4, 5}), 5);
    EXPECT_EQ(ext::LastItem(std::vector<std::string>{}), "");

    std::vector<int> list{9, 9};
    EXPECT_TRUE(ext::ClearAddRange(list, std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));

    EXPECT_TRUE(ext::Contains(list, 2));
    EXPECT_FALSE(ext::Contains(list, 7));
    EXPECT_TRUE(ext::Contains(&list, 3));
    // The cast gives the null a vector pointer type, so this takes the same pointer form as the
    // line above; a null container holds nothing.
    EXPECT_FALSE(ext::Contains(static_cast<const std::vector<int>*>(nullptr), 3));
    const char* names[] = {"x", "y"};
    // Searching with a std::string makes each comparison go by text; comparing two const char*
    // values would compare addresses.
    EXPECT_TRUE(ext::Contains(names, std::string("y")));
}

// The non-zero default id shows that an element was really constructed. It has no JSON
// conversions, so DeepClone copies it directly.
struct Widget {
    int id = 7;
};

TEST(LFrameExtensionCollectionTest, ClearEmptiesElementsAndInitArrayMakesFreshOnes) {
    std::vector<int> slots(4, 5);
    // Through a span, Clear resets the elements and keeps the length, four zeros here, whereas on
    // the map of maps it removed the entries.
    ext::Clear(std::span(slots));
    EXPECT_EQ(slots, (std::vector<int>(4, 0)));
    std::array<std::string, 2> texts{"a", "b"};
    ext::Clear(texts);
    EXPECT_EQ(texts, (std::array<std::string, 2>{"", ""}));

    std::vector<std::shared_ptr<Widget>> widgets(3);
    ext::InitArray(widgets);
    for (const auto& w : widgets) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->id, 7);
    }
    EXPECT_NE(widgets[0], widgets[1]) << "each element gets an instance of its own";

    // Rows of different lengths, 2 and 3, show that InitArray descends into each row at its own
    // size.
    std::vector<std::vector<std::unique_ptr<Widget>>> grid(2);
    grid[0].resize(2);
    grid[1].resize(3);
    ext::InitArray(grid);
    for (const auto& row : grid) {
        for (const auto& w : row) EXPECT_NE(w, nullptr);
    }

    std::array<std::array<std::array<int, 2>, 2>, 2> cube{};
    // Set in the last cell, the 9 is only reset if InitArray reaches through all three levels;
    // plain int elements become 0.
    cube[1][1][1] = 9;
    ext::InitArray(cube);
    EXPECT_EQ(cube[1][1][1], 0);
}

// A record with JSON conversions that writes only its saved fields, as records do.
struct Save {
    std::string player = "p";
    std::vector<int> levels;
    std::shared_ptr<Widget> pet;
    int notSaved = 1;
};
void to_json(nlohmann::json& j, const Save& s) {
    // The pet is stored as its bare id, or as null when there is none; notSaved is left out.
    j = {{"player", s.player},
         {"levels", s.levels},
         {"pet", s.pet ? nlohmann::json(s.pet->id) : nlohmann::json()}};
}
void from_json(const nlohmann::json& j, Save& s) {
    j.at("player").get_to(s.player);
    j.at("levels").get_to(s.levels);
    // A null pet leaves s.pet untouched, which is empty in a fresh Save. The at() calls throw when
    // a key is absent.
    if (!j.at("pet").is_null()) s.pet = std::make_shared<Widget>(Widget{j.at("pet").get<int>()});
}

// Conversions that disagree: what is written cannot be read back.
struct Broken {
    int value = 0;
};
void to_json(nlohmann::json& j, const Broken& b) {
    j = {{"value", b.value}};
}
void from_json(const nlohmann::json& j, Broken& b) {
    // at() throws because to_json only writes "value"; DeepClone is expected to report this as
    // LDeepCloneException.
    j.at("missing").get_to(b.value);
}

TEST(LFrameExtensionCollectionTest, DeepCloneCopiesGraphsThroughTheirSerialisedForm) {
    Save original;
    original.player = "ann";
    original.levels = {1, 2};
    original.pet = std::make_shared<Widget>(Widget{42});
    original.notSaved = 99;

    Save copy = ext::DeepClone(original);
    EXPECT_EQ(copy.player, "ann");
    EXPECT_EQ(copy.levels, (std::vector<int>{1, 2}));
    ASSERT_NE(copy.pet, nullptr);
    EXPECT_NE(copy.pet, original.pet) << "the pointee is cloned, not shared";
    EXPECT_EQ(copy.pet->id, 42);
    EXPECT_EQ(copy.notSaved, 1) << "fields the record does not serialise keep their defaults";

    // Changing the original after cloning shows that neither the list nor the pet is shared with
    // the copy.
    original.levels.push_back(3);
    original.pet->id = 0;
    EXPECT_EQ(copy.levels.size(), 2u);
    EXPECT_EQ(copy.pet->id, 42);

    // This plain copy still shares its pet with original; only the DeepClone below must give a
    // separate one.
    auto sharedSave = std::make_shared<Save>(original);
    auto sharedCopy = ext::DeepClone(sharedSave);
    EXPECT_NE(sharedCopy, sharedSave);
    EXPECT_NE(sharedCopy->pet, sharedSave->pet);
    EXPECT_EQ(ext::DeepClone(std::shared_ptr<Save>()), nullptr);

    const std::map<std::string, std::vector<float>> plain{{"a", {0.1f, 1e-30f}}};
    // Compared with exact equality, so 0.1f and the tiny 1e-30f must both survive without
    // rounding.
    EXPECT_EQ(ext::DeepClone(plain), plain);
    EXPECT_EQ(ext::DeepClone(Widget{5}).id, 5);  // no JSON conversions: copied

    EXPECT_THROW((void)ext::DeepClone(Broken{3}), lframe::LDeepCloneException);
}

struct Member {
    std::string name;
    ENGINE_JSON_FIELDS(Member, name)
};
struct Roster {
    std::vector<std::shared_ptr<Member>> members;
    std::shared_ptr<Member> captain;
    int notStored = 1;
    int loads = 0;  // not stored; counts OnLoad calls
    void OnLoad() { ++loads; }
    ENGINE_JSON_FIELDS(Roster, members, captain)
};

TEST(LFrameExtensionCollectionTest, DeepCloneCopiesRecordsThroughTheirFieldList) {
    Roster original;
    original.members = {std::make_shared<Member>(Member{"ann"}), nullptr};
    // The captain is the same object as the first member, so it is reached by two paths, and
    // neither may lead back to the original in the clone.
    original.captain = original.members[0];
    original.notStored = 7;
    Roster copy = ext::DeepClone(original);
    ASSERT_EQ(copy.members.size(), 2u);
    ASSERT_NE(copy.members[0], nullptr);
    EXPECT_NE(copy.members[0], original.members[0]) << "entries are copied, not shared";
    EXPECT_EQ(copy.members[0]->name, "ann");
    EXPECT_EQ(copy.members[1], nullptr);
    ASSERT_NE(copy.captain, nullptr);
    EXPECT_NE(copy.captain, original.captain);
    EXPECT_EQ(copy.notStored, 1) << "what the record does not store keeps its default";
    // OnLoad never ran on the original, whose loads is 0, so the 1 comes from a single call on the
    // copy.
    EXPECT_EQ(copy.loads, 1) << "read back like a load, so the record can index what it read";
    original.members[0]->name = "changed";
    EXPECT_EQ(copy.members[0]->name, "ann");
}

}  // namespace
}  // namespace lframe::test
