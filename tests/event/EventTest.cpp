/*
 * Checks how an event keeps and calls its subscribers: their order, duplicates, removal, edits
 * made during a raise, and components destroyed while subscribed. Handlers append a line to the
 * vector behind gLog, and each test compares the exact sequence. The fixture points gLog at its
 * own log before a test and resets it to null afterwards, so a handler may run only while a
 * fixture test is active.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/event/Event.h"
#include "platform/object/Engine.h"

using namespace engine;

namespace {

std::vector<std::string>* gLog = nullptr;

// The id tells instances apart and the word "other" tells the two handlers apart, so the log shows
// exactly which subscription ran.
struct Listener {
    std::string id;
    void OnValue(int v) { gLog->push_back(id + ":" + std::to_string(v)); }
    void OnOther(int v) { gLog->push_back(id + " other:" + std::to_string(v)); }
};

// Its lifetime belongs to the engine, unlike a Listener on the test's stack, so it can be
// destroyed while still subscribed.
class ListenerComponent : public Component {
public:
    void OnValue(int v) { gLog->push_back(name() + ":" + std::to_string(v)); }
};

void FreeHandler(int v) { gLog->push_back("free:" + std::to_string(v)); }

class Events : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> log;
};

TEST_F(Events, RaiseRunsHandlersInOrderAndUnsubscribeRemovesOneOccurrence) {
    Event<int> e;
    Listener a{"a"}, b{"b"};
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);  // twice: runs twice
    e.Subscribe(&FreeHandler);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1", "free:1"}));

    log.clear();
    // The list a, b, a, free loses its last a: the next raise logs a before b, whereas dropping
    // the first would give b before a.
    e.Unsubscribe(&a, &Listener::OnValue);
    e.Unsubscribe(&a, &Listener::OnOther);  // not subscribed: nothing happens
    e.Unsubscribe(&b, &Listener::OnOther);
    e.Unsubscribe(&FreeHandler);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2"}));
    EXPECT_EQ(e.count(), 2u);

    log.clear();
    Event<int> empty;
    empty.Raise(3);  // no subscribers: a no-op
    EXPECT_TRUE(log.empty());
}

// Changes the event it is subscribed to while it is being raised.
struct Meddler {
    Event<int>* event;
    Listener* late;
    // Runs first in the test below, so it removes late's handler before that handler has had its
    // turn in the same raise.
    void OnValue(int v) {
        gLog->push_back("meddler:" + std::to_string(v));
        event->Unsubscribe(this, &Meddler::OnValue);
        event->Unsubscribe(late, &Listener::OnValue);
        event->Subscribe(late, &Listener::OnOther);
    }
};

TEST_F(Events, ChangesWhileRaisingCountFromTheNextRaise) {
    Event<int> e;
    Listener late{"late"};
    Meddler m{&e, &late};
    e.Subscribe(&m, &Meddler::OnValue);
    e.Subscribe(&late, &Listener::OnValue);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"meddler:1", "late:1"}));
    log.clear();
    e.Raise(2);
    // The meddler removed itself and late's OnValue during the first raise, which leaves only the
    // OnOther it added.
    EXPECT_EQ(log, (std::vector<std::string>{"late other:2"}));
}

// Raises the event again from inside its handler, changing the list at both depths: each raise
// must walk the list it began with, though the lists are edited in place and reused.
struct Nester {
    Event<int>* event;
    Listener* other;
    void OnValue(int v) {
        gLog->push_back("nester:" + std::to_string(v));
        event->Subscribe(other, &Listener::OnOther);
        // The test on v stops the recursion after one level, as Raise(2) raises nothing further.
        if (v == 1) event->Raise(2);
        event->Unsubscribe(other, &Listener::OnValue);
    }
};

TEST_F(Events, NestedRaisesEachWalkTheListTheyBeganWith) {
    Event<int> e;
    Listener a{"a"}, b{"b"};
    Nester n{&e, &b};
    e.Subscribe(&n, &Nester::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Raise(1);
    // The first raise walks n, a, b. Its handler appends b's OnOther, so the nested raise walks
    // four entries and still calls b's OnValue, although its own handler has just removed it. The
    // outer raise then finishes with a and b, and not with the entries added meanwhile.
    EXPECT_EQ(log, (std::vector<std::string>{"nester:1", "nester:2", "a:2", "b:2", "b other:2", "a:1", "b:1"}));
    log.clear();
    e.Raise(3);
    // Each of the two earlier handler calls added one OnOther, hence two entries. The third, added
    // during this raise, has to wait.
    EXPECT_EQ(log, (std::vector<std::string>{"nester:3", "a:3", "b other:3", "b other:3"}));
}

TEST_F(Events, ADestroyedComponentsHandlerIsSkippedAndDropped) {
    static Event<int> classWide;  // as the game declares them; outlives the engine below
    {
        Engine engine;
        SceneObject* o = engine.CreateObject("gone");
        auto* gone = o->AddComponent<ListenerComponent>();
        auto* kept = engine.CreateObject("kept")->AddComponent<ListenerComponent>();
        classWide.Subscribe(gone, &ListenerComponent::OnValue);
        classWide.Subscribe(kept, &ListenerComponent::OnValue);
        engine.Destroy(o);
        classWide.Raise(1);  // still here until the end of the frame
        engine.RunFrame(1.0 / 60);
        classWide.Raise(2);
        EXPECT_EQ(log, (std::vector<std::string>{"gone:1", "kept:1", "kept:2"}));
        // The count shows that the destroyed component's handler was removed from the list and not
        // merely passed over.
        EXPECT_EQ(classWide.count(), 1u);
    }
    log.clear();
    classWide.Raise(3);  // the engine is gone: its components' handlers are never called
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(classWide.count(), 0u);
}

TEST_F(Events, HandlersMayTakeArgumentsByConstReferenceOrValue) {
    // The event's argument types are std::string and int, and a handler may take the string either
    // way. The slash added by ByValue shows which form ran.
    struct Named {
        void ByRef(const std::string& s, int n) { gLog->push_back(s + std::to_string(n)); }
        void ByValue(std::string s, int n) { gLog->push_back(s + "/" + std::to_string(n)); }
    } h;
    Event<std::string, int> e;
    e.Subscribe(&h, &Named::ByRef);
    e.Subscribe(&h, &Named::ByValue);
    e.Raise("x", 7);
    EXPECT_EQ(log, (std::vector<std::string>{"x7", "x/7"}));
}

}  // namespace
