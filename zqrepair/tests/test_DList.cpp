// The repair library's linked list, its quicksort and the positive minimum.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "core/DList.h"

using namespace zqrepair;

namespace {

// Counts Payload destructions, so a test can see how many payloads the list released. Tests that
// check it reset it first.
int g_released = 0;

struct Payload {
    int value;
    explicit Payload(int v) : value(v) {}
    ~Payload() { ++g_released; }
};

// Reads the list forwards and backwards. Both orders must agree and match count, which catches a
// broken prev link.
std::vector<int> values(const DList& list)
{
    std::vector<int> out;
    for (Node* n = list.head; n; n = n->next) out.push_back(static_cast<Payload*>(n->data)->value);
    std::vector<int> backwards;
    for (Node* n = list.tail; n; n = n->prev) backwards.insert(backwards.begin(), static_cast<Payload*>(n->data)->value);
    EXPECT_EQ(out, backwards);
    EXPECT_EQ(static_cast<int>(out.size()), list.count);
    return out;
}

DList* makeList(std::initializer_list<int> vs)
{
    // The deleter lets the list destroy payloads as Payload. This runs the destructor that
    // g_released counts.
    DList* list = new DList(&DList::deleteAs<Payload>);
    for (int v : vs) list->appendTail(new Payload(v));
    return list;
}

int compareValues(const void* a, const void* b)
{
    // This is a qsort-style sign. The test values are small, so the subtraction cannot overflow.
    return static_cast<const Payload*>(a)->value - static_cast<const Payload*>(b)->value;
}

} // namespace

TEST(RepairDList, PositionsAndRemovals)
{
    g_released = 0;
    std::unique_ptr<DList> list(makeList({}));
    EXPECT_EQ(list->getNode(0), nullptr);
    list->appendTail(new Payload(1));
    list->appendTail(new Payload(2));
    Payload* third = new Payload(3);
    list->appendTail(third);
    list->appendHead(new Payload(0));
    EXPECT_EQ(list->getNode(list->count), nullptr);
    EXPECT_EQ(list->getNode(list->count - 1), list->tail);
    // Positions outside 0..count-1, including -1, give null.
    EXPECT_EQ(list->getNode(-1), nullptr);
    EXPECT_EQ(values(*list), (std::vector<int>{0, 1, 2, 3}));
    // Removing by payload releases it. The test expects 4 here and 0 for a payload not in the
    // list.
    EXPECT_EQ(list->removeNode(third), 4);
    EXPECT_EQ(g_released, 1);
    // This payload lives on the stack and is not in the list, so the list must neither touch nor
    // delete it.
    Payload absent(9);
    EXPECT_EQ(list->removeNode(&absent), 0);
    EXPECT_EQ(list->count, 3);
    list->insertAfter(list->tail, new Payload(7));
    EXPECT_EQ(values(*list), (std::vector<int>{0, 1, 2, 7}));
    // Removing by position returns 0 when the position is past the end.
    EXPECT_EQ(list->removeNode(1), 1);
    EXPECT_EQ(list->removeNode(10), 0);
    EXPECT_EQ(values(*list), (std::vector<int>{0, 2, 7}));
    list->removeNodes();
    EXPECT_EQ(list->head, nullptr);
    EXPECT_EQ(list->tail, nullptr);
    // Five payloads were made (0, 1, 2, 3, 7), and every one has now been released once.
    EXPECT_EQ(g_released, 5);
}

TEST(RepairDList, RemovingTheOnlyNodeEmptiesTheList)
{
    std::unique_ptr<DList> list(makeList({5}));
    list->removeCell(list->head);
    EXPECT_EQ(list->head, nullptr);
    EXPECT_EQ(list->tail, nullptr);
    EXPECT_EQ(list->count, 0);
}

// appendList moves the other list's nodes ahead of this list's own, so the result is {8, 9, 1, 2}.
// It leaves the source empty, so the source releases nothing when destroyed.
TEST(RepairDList, AppendListMovesTheNodesAndReleasesEachPayloadOnce)
{
    g_released = 0;
    {
        std::unique_ptr<DList> list(makeList({1, 2}));
        std::unique_ptr<DList> other(makeList({8, 9}));
        list->appendList(*other);
        EXPECT_EQ(values(*list), (std::vector<int>{8, 9, 1, 2}));
        EXPECT_EQ(other->count, 0);
        EXPECT_EQ(other->head, nullptr);
        std::unique_ptr<DList> empty(makeList({}));
        std::unique_ptr<DList> source(makeList({4}));
        empty->appendList(*source);
        EXPECT_EQ(values(*empty), (std::vector<int>{4}));
    }
    EXPECT_EQ(g_released, 5); // every payload exactly once
}

TEST(RepairDList, JoinTailList)
{
    std::unique_ptr<DList> list(makeList({1}));
    std::unique_ptr<DList> empty(makeList({}));
    // joinTailList returns the number of nodes moved to the end and empties the source. An empty
    // source moves 0.
    EXPECT_EQ(list->joinTailList(*empty), 0);
    EXPECT_EQ(values(*list), (std::vector<int>{1}));
    std::unique_ptr<DList> other(makeList({2, 3}));
    EXPECT_EQ(list->joinTailList(*other), 2);
    EXPECT_EQ(values(*list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(other->count, 0);
    std::unique_ptr<DList> into(makeList({}));
    EXPECT_EQ(into->joinTailList(*list), 3);
    EXPECT_EQ(values(*into), (std::vector<int>{1, 2, 3}));
}

TEST(RepairDList, ReplaceAndContains)
{
    std::unique_ptr<DList> list(makeList({1, 2}));
    Payload* absent = new Payload(5);
    Payload probe(0);
    // When the payload to replace is not found, the new payload is added as a new tail. The node
    // returned is that tail, and count grows to 3.
    Node* n = list->replaceNode(&probe, absent);
    EXPECT_EQ(n, list->tail);
    EXPECT_EQ(list->count, 3);
    Payload* first = static_cast<Payload*>(list->head->data);
    Payload* swapped = new Payload(6);
    list->replaceNode(first, swapped);
    delete first; // replaceNode keeps the replaced payload alive for its owner
    // containsNode returns the node that holds the given payload.
    EXPECT_EQ(list->containsNode(swapped), list->head);
    EXPECT_EQ(values(*list), (std::vector<int>{6, 2, 5}));
}

TEST(RepairDList, SortKeepsThePayloads)
{
    std::unique_ptr<DList> one(makeList({4}));
    // A single node sorts to 0 without calling the comparator.
    EXPECT_EQ(one->sort([](const void*, const void*) -> int {
        ADD_FAILURE() << "one node needs no comparison";
        return 0;
    }),
              0);
    // The two 3s check that equal keys survive. Comparing the sorted pointer sets shows that
    // sorting reorders the same payloads without replacing any of them.
    std::unique_ptr<DList> list(makeList({5, 3, 9, 1, 7, 3, 0}));
    std::vector<void*> before;
    for (Node* n = list->head; n; n = n->next) before.push_back(n->data);
    EXPECT_EQ(list->sort(compareValues), 0);
    EXPECT_EQ(values(*list), (std::vector<int>{0, 1, 3, 3, 5, 7, 9}));
    std::vector<void*> after;
    for (Node* n = list->head; n; n = n->next) after.push_back(n->data);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

TEST(RepairDList, FreeOperationsUseTheCAllocator)
{
    // Without a deleter, the free* calls release payloads with std::free. The payloads are
    // therefore allocated with malloc.
    DList list;
    for (int i = 0; i < 3; ++i) {
        int* p = static_cast<int*>(std::malloc(sizeof(int)));
        *p = i;
        list.appendTail(p);
    }
    // The array is released by the caller with std::free. An empty list gives null, as the last
    // check shows.
    void** array = list.toArray();
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(*static_cast<int*>(array[2]), 2);
    list.freeNode(array[1]);
    std::free(array);
    EXPECT_EQ(list.count, 2);
    list.freeCell(list.head);
    list.freeNodes();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.toArray(), nullptr);
}

TEST(RepairDList, MinimumSkipsIndexZeroUnlessNothingElseIsPositive)
{
    struct Case {
        std::vector<int32_t> values;
        int expected;
    } cases[] = {
        {{0, 5, 3, 7}, 2}, {{1, 5, 3}, 2}, {{4, 0, -2}, 0}, {{9}, 0}, {{0, 2, 2, 1, 1}, 3}, {{}, 0},
    };
    // Minimum returns the index of the smallest positive value from index 1 on, and the first one
    // wins on ties. It returns 0 when nothing past index 0 is positive. For example, {1, 5, 3}
    // gives 2, because the 1 at index 0 is skipped. {0, 2, 2, 1, 1} gives 3.
    for (const Case& c : cases) EXPECT_EQ(Minimum(c.values.data(), static_cast<int>(c.values.size())), c.expected);
}
