// Multicast callbacks: list order, identity on removal, the guards, results and exceptions.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FrameAction.h"
#include "core/FrameFunc.h"
#include "core/LFrameExtension_Callbacks.h"
#include "engine/object/Component.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using LFrameExtension::DoFrameAction;
using LFrameExtension::DoFrameFunc;

// Recorder and the free functions hold no pointer to the fixture, so they reach its log through
// this global. It is set only while a FrameActionTest exists, and calling them outside that time
// would dereference null.
std::vector<std::string>* g_calls = nullptr;

// Each method leaves a different text for the same object, so the log shows both which receiver
// and which member ran. Look is const to cover binding of const member functions.
struct Recorder {
    std::string name;
    void Hit(int) { g_calls->push_back(name); }
    void Other(int) { g_calls->push_back(name + ".other"); }
    void Look(int) const { g_calls->push_back(name + ".const"); }
};

struct DerivedRecorder : Recorder {};

void FreeHit(int) {
    g_calls->push_back("free");
}
void OtherFreeHit(int) {
    g_calls->push_back("free2");
}

class FrameActionTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the global points at a finished vector.
    FrameActionTest() { g_calls = &calls_; }
    ~FrameActionTest() override { g_calls = nullptr; }

    // Each call wraps a new lambda, so two results made from the same name are still unequal. A
    // test that wants to remove a callback must keep the object it added. The lambda captures this
    // and must not outlive the fixture.
    FrameAction<int> Named(const std::string& name) {
        return FrameAction<int>([this, name](int) { calls_.push_back(name); });
    }
    // Clearing first means the result covers this one call and nothing earlier. The log is
    // returned by value, so a later run does not alter it.
    std::vector<std::string> Run(const FrameAction<int>& action) {
        calls_.clear();
        DoFrameAction(action, 0);
        return calls_;
    }

    std::vector<std::string> calls_;
};

TEST_F(FrameActionTest, AddingAppendsAndRemovingTakesTheLastOccurrence) {
    const FrameAction<int> a = Named("a");
    const FrameAction<int> b = Named("b");
    FrameAction<int> list;
    list += a;
    list += b;
    list += a;
    EXPECT_EQ(Run(list), (std::vector<std::string>{"a", "b", "a"}));

    // The list is a, b, a. Taking the last a leaves a, b, while taking the first would leave b, a,
    // so the next check tells the two apart.
    list -= a;
    EXPECT_EQ(Run(list), (std::vector<std::string>{"a", "b"}));

    list -= Named("a");  // same text, different identity: nothing to remove
    EXPECT_EQ(Run(list), (std::vector<std::string>{"a", "b"}));

    // The operands are given as b, a, the reverse of the list above, to show that the result
    // follows the argument order.
    const FrameAction<int> combined = FrameAction<int>::Combine(b, a);
    EXPECT_EQ(Run(combined), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(list.Count(), 2u);  // Combine leaves its operands alone
}

TEST_F(FrameActionTest, IdentityDecidesWhatRemovalFinds) {
    Recorder first{"first"};
    Recorder second{"second"};
    DerivedRecorder derived;
    derived.name = "derived";
    // Wrapped once and kept, so that the row using it on both sides compares two copies of one
    // callback. The "wrapped twice" row builds two separate wrappers from the same source text
    // instead.
    const FrameAction<int> lambda([](int) {});

    // What was added, what is removed, and whether the removal finds it.
    struct Row {
        struct {
            const char* name;
            bool removed;
        } expect;
        FrameAction<int> added;
        FrameAction<int> removed;
    };
    const std::vector<Row> rows = {
        {{"same object and member", true},
         FrameAction<int>::Bind(&first, &Recorder::Hit),
         FrameAction<int>::Bind(&first, &Recorder::Hit)},
        {{"same object, other member", false},
         FrameAction<int>::Bind(&first, &Recorder::Hit),
         FrameAction<int>::Bind(&first, &Recorder::Other)},
        {{"other object, same member", false},
         FrameAction<int>::Bind(&first, &Recorder::Hit),
         FrameAction<int>::Bind(&second, &Recorder::Hit)},
        {{"const member", true},
         FrameAction<int>::Bind(&first, &Recorder::Look),
         FrameAction<int>::Bind(static_cast<const Recorder*>(&first), &Recorder::Look)},
        {{"derived and base pointer to one object", true},
         FrameAction<int>::Bind(&derived, &Recorder::Hit),
         FrameAction<int>::Bind(static_cast<Recorder*>(&derived), &Recorder::Hit)},
        {{"free function", true}, FrameAction<int>(&FreeHit), FrameAction<int>(&FreeHit)},
        {{"other free function", false},
         FrameAction<int>(&FreeHit),
         FrameAction<int>(&OtherFreeHit)},
        {{"copy of a wrapped lambda", true}, lambda, lambda},
        {{"lambda wrapped twice", false}, FrameAction<int>([](int) {}), FrameAction<int>([](int) {
         })},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expect.name);
        FrameAction<int> list;
        list += row.added;
        list -= row.removed;
        // The list holds one entry, so a removal that finds it leaves the list absent and the
        // conversion to bool gives false. A miss leaves the entry and gives true.
        EXPECT_EQ(static_cast<bool>(list), !row.expect.removed);
        // Equality has to agree with removal in every row, since both answer whether two callbacks
        // are the same one. For "other object, same member" the list stays set and the two compare
        // unequal.
        EXPECT_EQ(row.added == row.removed, row.expect.removed);
    }
}

TEST_F(FrameActionTest, BoundMembersRunOnTheirReceiver) {
    Recorder first{"first"};
    FrameAction<int> list = FrameAction<int>::Bind(&first, &Recorder::Hit);
    // A plain function pointer converts to a FrameAction here, so bound members and free functions
    // can share one list.
    list += &FreeHit;
    list += FrameAction<int>::Bind(&first, &Recorder::Look);
    EXPECT_EQ(Run(list), (std::vector<std::string>{"first", "free", "first.const"}));
}

TEST_F(FrameActionTest, EmptyListIsAbsent) {
    const FrameAction<int> a = Named("a");
    FrameAction<int> list;
    EXPECT_FALSE(list);
    list += a;
    // The same callback is stored twice rather than merged, so the first removal leaves one entry
    // and the second makes the list absent.
    list += a;
    list -= a;
    EXPECT_TRUE(list);
    list -= a;
    EXPECT_FALSE(list);
    // A list emptied by removal equals one that never had an entry, so callers need not tell the
    // two apart.
    EXPECT_EQ(list, FrameAction<int>());
    list -= a;  // removing from the absent callback stays absent
    EXPECT_FALSE(list);
    EXPECT_TRUE(Run(list).empty());
    // The two ways to call differ on an absent callback: DoFrameAction in Run does nothing, while
    // Invoke throws.
    EXPECT_THROW(list.Invoke(1), std::bad_function_call);
}

TEST_F(FrameActionTest, RemovingAListTakesItsLastContiguousRun) {
    const FrameAction<int> a = Named("a");
    const FrameAction<int> b = Named("b");
    const FrameAction<int> c = Named("c");
    FrameAction<int> list = a + b + c + a + b;
    // The pair occurs at entries 1-2 and 4-5. Removing the later one leaves a, b, c, while
    // removing the first would leave c, a, b.
    list -= a + b;
    EXPECT_EQ(Run(list), (std::vector<std::string>{"a", "b", "c"}));
    list -= b + a;  // not present in that order: unchanged
    EXPECT_EQ(Run(list), (std::vector<std::string>{"a", "b", "c"}));
    // The operand matches the whole list, so nothing is left and the list becomes absent.
    list -= a + b + c;
    EXPECT_FALSE(list);
}

TEST_F(FrameActionTest, ExceptionStopsTheInvocationAndReachesTheCaller) {
    FrameAction<int> list = Named("before");
    list += FrameAction<int>([](int) { throw std::runtime_error("boom"); });
    list += Named("after");
    calls_.clear();
    // DoFrameAction is called directly because an exception passing through Run would lose its
    // return value. The log is read afterwards instead.
    EXPECT_THROW(DoFrameAction(list, 1), std::runtime_error);
    // Entries that ran before the throw keep their effect, and the one after it is not reached.
    EXPECT_EQ(calls_, (std::vector<std::string>{"before"}));
}

TEST_F(FrameActionTest, ChangingTheVariableDuringInvokeAffectsTheNextCallOnly) {
    FrameAction<int> list;
    const FrameAction<int> late = Named("late");
    // Declared before it is assigned so that the lambda can capture it by reference. The body
    // reads it only when it runs, and by then it holds the callback to remove.
    FrameAction<int> self;
    self = FrameAction<int>([&](int) {
        calls_.push_back("self");
        list -= self;
        list += late;
    });
    list += self;
    list += Named("second");
    // The running call works through the entries it started with, so "second" still runs and
    // "late" does not, although the variable already holds second, late.
    EXPECT_EQ(Run(list), (std::vector<std::string>{"self", "second"}));
    EXPECT_EQ(Run(list), (std::vector<std::string>{"second", "late"}));
}

TEST_F(FrameActionTest, ArgumentsReachEveryCallableInOrder) {
    std::string seen;
    FrameAction<> none([&] { seen += "none;"; });
    FrameAction<int, std::string, double, char, bool, long> six(
        [&](int a, std::string b, double c, char d, bool e, long f) {
            // The double is cast to int so that 2.0 prints as "2" and not "2.000000". The
            // arguments 1, "x", 2.0, 'y', true, 3 give "1x2yT3;".
            seen += std::to_string(a) + b + std::to_string(static_cast<int>(c)) + d +
                    (e ? "T" : "F") + std::to_string(f) + ";";
        });
    // Adding a list to itself doubles it, so the call below leaves its text twice.
    six += six;
    DoFrameAction(none);
    DoFrameAction(six, 1, "x", 2.0, 'y', true, 3L);
    EXPECT_EQ(seen, "none;1x2yT3;1x2yT3;");
    DoFrameAction(FrameAction<>());  // absent: nothing happens

    // The engine's UI callbacks go through the same guard.
    engine::UIAction click = [&] { seen += "click;"; };
    DoFrameAction(click);
    DoFrameAction(engine::UIAction());
    EXPECT_EQ(seen, "none;1x2yT3;1x2yT3;click;");
}

TEST_F(FrameActionTest, FrameFuncReturnsTheLastResultAndGuardsGiveEmptyValues) {
    int calls = 0;
    FrameFunc<int, std::string> func([&](int v) {
        ++calls;
        return "first" + std::to_string(v);
    });
    func += FrameFunc<int, std::string>([&](int v) {
        ++calls;
        return "last" + std::to_string(v);
    });
    // Both callables run, as the count of 2 shows, but only the result of the last is returned.
    // "first4" is dropped.
    EXPECT_EQ(DoFrameFunc(func, 4), "last4");
    EXPECT_EQ(calls, 2);

    FrameFunc<int, int, int> sum([](int a, int b) { return a + b; });
    EXPECT_EQ(DoFrameFunc(sum, 2, 3), 5);
    // With no callable to ask, the guard returns the empty value of the result type: zero, false,
    // an empty string or a null pointer. The last template argument is the result type, so the
    // shared_ptr case takes one int.
    EXPECT_EQ(DoFrameFunc(FrameFunc<int>()), 0);
    EXPECT_EQ(DoFrameFunc(FrameFunc<bool>()), false);
    EXPECT_EQ(DoFrameFunc(FrameFunc<std::string>()), "");
    EXPECT_EQ(DoFrameFunc(FrameFunc<int, std::shared_ptr<int>>(), 1), nullptr);
}

TEST_F(FrameActionTest, BoundFrameFuncComparesByReceiverAndMember) {
    struct Source {
        int value;
        int Get() const { return value; }
    };
    Source one{1};
    Source two{2};
    FrameFunc<int> func = FrameFunc<int>::Bind(&one, &Source::Get);
    func += FrameFunc<int>::Bind(&two, &Source::Get);
    // Both entries run and the second one's value comes back.
    EXPECT_EQ(func(), 2);
    // A newly made binding finds the stored one because receiver and member are compared. With
    // only the first receiver left, the result becomes 1.
    func -= FrameFunc<int>::Bind(&two, &Source::Get);
    EXPECT_EQ(func(), 1);
}

struct Counter : engine::Component {
    int hits = 0;
    void Hit(int amount) { hits += amount; }
};

using FrameActionEngineTest = test::EngineFixture;

TEST_F(FrameActionEngineTest, BindingThroughAHandleRefusesADestroyedReceiver) {
    auto object = engine::SceneObject::create("Counter");
    // This reference is usable only until the object is destroyed below. After that the test
    // touches the receiver only through the handle and the action.
    Counter& counter = *object->addComponent<Counter>();
    const engine::Ref<Counter> handle(counter);
    FrameAction<int> action = FrameAction<int>::Bind(handle, &Counter::Hit);
    // Binding through a handle or through a raw pointer gives equal callbacks, so either form can
    // remove what the other added.
    EXPECT_EQ(action, FrameAction<int>::Bind(&counter, &Counter::Hit));
    DoFrameAction(action, 2);
    EXPECT_EQ(counter.hits, 2);

    // The immediate form is used so that the receiver is already gone when the next lines run.
    engine::destroyImmediate(*object);
    // An action bound earlier fails when it is called, while binding a dead handle anew fails at
    // once and with another exception type. The cast to void drops a result that is not needed.
    EXPECT_THROW(DoFrameAction(action, 1), engine::DeadReferenceError);
    EXPECT_THROW(static_cast<void>(FrameAction<int>::Bind(handle, &Counter::Hit)),
                 std::invalid_argument);
}

}  // namespace
}  // namespace lframe::test
