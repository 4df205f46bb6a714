// The shared numbering and registry behind every LEnum-derived enumeration.
#include "tools/LEnum.h"

#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lframe {

struct LEnum::Member {
    std::string name;
    int value = 0;
};

namespace {

// Members are mostly created by static initialisers in many translation units, so the registry
// is built on first use rather than being a global of its own.
struct Registry {
    std::mutex mutex;
    int counter = -1;
    std::unordered_map<int, std::shared_ptr<LEnum::Member>> hashTable;
    std::vector<std::shared_ptr<LEnum::Member>> members;

    // Caller holds the mutex.
    void add(const std::shared_ptr<LEnum::Member>& member) {
        members.push_back(member);
        hashTable.try_emplace(member->value, member);
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

std::shared_ptr<LEnum::Member> makeMember(std::string name, int value) {
    auto member = std::make_shared<LEnum::Member>();
    member->name = std::move(name);
    member->value = value;
    return member;
}

}  // namespace

LEnum::LEnum(std::string name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    ++r.counter;
    member_ = makeMember(std::move(name), r.counter);
    r.add(member_);
}

LEnum::LEnum(std::string name, int value) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.counter = value;
    member_ = makeMember(std::move(name), value);
    r.add(member_);
}

LEnum::LEnum(int value) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto found = r.hashTable.find(value); found != r.hashTable.end()) {
        member_ = found->second;
        return;
    }
    // A number nobody defined becomes a member of its own, as a numbered creation would.
    r.counter = value;
    member_ = makeMember(std::to_string(value), value);
    r.add(member_);
}

const std::string& LEnum::Name() const noexcept {
    return member_->name;
}
void LEnum::SetName(std::string name) {
    member_->name = std::move(name);
}
int LEnum::Value() const noexcept {
    return member_->value;
}
void LEnum::SetValue(int value) noexcept {
    member_->value = value;
}

int LEnum::CompareTo(const LEnum& other) const noexcept {
    if (Value() < other.Value()) return -1;
    return Value() > other.Value() ? 1 : 0;
}

std::size_t LEnum::GetHashCode() const {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto found = r.hashTable.find(Value()); found != r.hashTable.end()) {
        return std::hash<const Member*>{}(found->second.get());
    }
    return std::hash<int>{}(Value());
}

void LEnum::ForEach(const std::function<void(const LEnum&)>& callback) {
    std::vector<std::shared_ptr<Member>> snapshot;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        snapshot = r.members;
    }
    for (auto& member : snapshot) callback(LEnum(std::move(member)));
}

}  // namespace lframe
