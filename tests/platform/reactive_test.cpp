/*
 * Drives observables, lists and a registry through small scenarios and counts listener calls to
 * pin down when a notification goes out. Listeners capture local counters by reference and bump
 * them synchronously, so each expectation can follow its mutation directly. A subscription must
 * stay in scope for its listener to keep firing.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "reactive/observable.h"
#include "reactive/registry.h"

TEST(Observable, NotifiesOnChangeAndOnForcedOrExplicitNotify) {
  Observable<int> v(1);
  int calls = 0;
  auto sub = v.listen([&] { ++calls; });
  // The expected total of 4 comes from set(2), setForced(2), notify() and update(). Only plain
  // set() compares with the current value first.
  v.set(1);  // unchanged: quiet
  EXPECT_EQ(calls, 0);
  v.set(2);
  v.setForced(2);
  v.notify();
  v.update([](int& x) { x += 1; });
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(v.value(), 3);
  sub.reset();
  v.set(9);
  EXPECT_EQ(calls, 4);
}

TEST(Signal, ListenersMayLeaveOrDestroyTheOwnerDuringAnEmit) {
  auto v = std::make_unique<Observable<int>>();
  int first = 0, second = 0;
  // Declared before s1 because the first lambda captures it by reference and resets it mid-emit.
  Subscription s2;
  auto s1 = v->listen([&] {
    ++first;
    s2.reset();  // the second must not run in this emit
  });
  s2 = v->listen([&] { ++second; });
  v->notify();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);

  // The emit must survive losing the observable that owns the running listener.
  auto killer = v->listen([&] { v.reset(); });
  v->notify();  // destroys the observable from inside its own emit
  EXPECT_EQ(v, nullptr);
  s1.reset();  // subscription outliving its signal is harmless
  killer.reset();
}

TEST(Signal, ContextBoundListenerStopsWithItsObject) {
  Observable<int> v;
  int calls = 0;
  auto* ctx = new QObject;
  v.changed.connect(ctx, [&] { ++calls; });
  v.notify();
  delete ctx;
  v.notify();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(v.changed.hasListeners());
}

TEST(ObservableList, EachMutationNotifiesOnce) {
  ObservableList<int> list;
  int calls = 0;
  auto sub = list.listen([&] { ++calls; });
  list.append(1);
  list.prepend(0);
  list.insert(1, 5);
  // Two appends inside one update() count as one notification, which makes the total 5: append,
  // prepend, insert, update and the first removeIf.
  list.update([](QList<int>& l) { l.append(7); l.append(8); });
  EXPECT_EQ(list.items(), (QList<int>{0, 5, 1, 7, 8}));
  EXPECT_EQ(list.removeIf([](int x) { return x > 6; }), 2);
  EXPECT_EQ(list.removeIf([](int x) { return x > 100; }), 0);  // nothing removed: quiet
  EXPECT_EQ(calls, 5);
}

namespace {
struct ServiceA { int n = 1; };
struct ServiceB { int n = 2; };
}  // namespace

TEST(Registry, FindsByTypeAndRefusesWhatIsMissing) {
  Registry r;
  r.put(std::make_shared<ServiceA>());
  EXPECT_EQ(r.find<ServiceA>().n, 1);
  EXPECT_EQ(r.tryFind<ServiceB>(), nullptr);
  // A missing type makes find() throw, while tryFind() returns null.
  EXPECT_THROW(r.find<ServiceB>(), std::logic_error);
  r.put(std::make_shared<ServiceB>());
  EXPECT_TRUE(r.has<ServiceB>());
  r.remove<ServiceA>();
  EXPECT_FALSE(r.has<ServiceA>());
}
