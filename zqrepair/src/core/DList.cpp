/*
 * Implements the payload-owning doubly linked list, a quicksort over payload pointers and a
 * positive-minimum search. Nodes relink their neighbours in their own constructor and destructor,
 * so list methods only adjust head, tail and count around new and delete. dropNode is where nodes
 * leave the list; the removals release the payload after it. sort copies the payloads out, sorts
 * them with QSort and rebuilds fresh nodes.
 */
#include "DList.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace zqrepair {

// Passing the intended neighbours is the whole insertion, which is why insertAfter and the append
// methods need no pointer splicing.
Node::Node(Node* p, void* d, Node* n) : data(d), prev(p), next(n)
{
    if (prev) prev->next = this;
    if (next) next->prev = this;
}

Node::~Node()
{
    if (prev) prev->next = next;
    if (next) next->prev = prev;
}

namespace {
void rawDelete(void* p) { ::operator delete(p); }
} // namespace

// Without a release function, payloads go to ::operator delete, which frees the memory but runs no
// destructor; deleteAs<T> supplies one that does.
DList::DList(Release release) : m_release(release ? release : &rawDelete) {}

DList::DList(void** array, int n, Release release) : DList(release)
{
    for (int i = 0; i < n; ++i) appendTail(array[i]);
}

DList::~DList() { removeNodes(); }

void DList::release(void* p) const
{
    if (p) m_release(p);
}

// head and tail must move before the delete, while the node still knows its neighbours; the
// destructor then joins those neighbours.
void DList::dropNode(Node* node)
{
    if (node == head) head = node->next;
    if (node == tail) tail = node->prev;
    delete node;
    --count;
}

Node* DList::appendTail(void* p)
{
    Node* n = new Node(tail, p, nullptr);
    if (!head) head = n;
    tail = n;
    ++count;
    return n;
}

Node* DList::appendHead(void* p)
{
    Node* n = new Node(nullptr, p, head);
    if (!tail) tail = n;
    head = n;
    ++count;
    return n;
}

Node* DList::insertAfter(Node* node, void* p)
{
    Node* n = new Node(node, p, node->next);
    if (node == tail) tail = n;
    ++count;
    return n;
}

void DList::appendList(DList& other)
{
    if (&other == this || !other.head) return;
    if (head) {
        other.tail->next = head;
        head->prev = other.tail;
    } else {
        tail = other.tail;
    }
    head = other.head;
    count += other.count;
    other.head = other.tail = nullptr;
    other.count = 0;
}

// Appends the other list behind this one and returns how many nodes moved, or 0 for the list
// itself or an empty list.
int DList::joinTailList(DList& other)
{
    if (&other == this || !other.head) return 0;
    const int moved = other.count;
    if (tail) {
        tail->next = other.head;
        other.head->prev = tail;
    } else {
        head = other.head;
    }
    tail = other.tail;
    count += moved;
    other.head = other.tail = nullptr;
    other.count = 0;
    return moved;
}

void* DList::popHead()
{
    if (!head) return nullptr;
    void* p = head->data;
    dropNode(head);
    release(p);
    return p; // a marker only: the payload is gone
}

void* DList::popTail()
{
    if (!tail) return nullptr;
    void* p = tail->data;
    dropNode(tail);
    release(p);
    return p;
}

void DList::removeCell(Node* node)
{
    void* p = node->data;
    dropNode(node);
    release(p);
}

// Positions are 1-based, so 0 means not found; only the first node holding p is removed.
int DList::removeNode(void* p)
{
    int pos = 1;
    for (Node* n = head; n; n = n->next, ++pos) {
        if (n->data == p) {
            removeCell(n);
            return pos;
        }
    }
    return 0;
}

// This index is 0-based, as in getNode, and the result is 1 on removal or 0 when the index is out
// of range.
int DList::removeNode(int index)
{
    Node* n = getNode(index);
    if (!n) return 0;
    removeCell(n);
    return 1;
}

Node* DList::getNode(int index) const
{
    if (index < 0) return nullptr;
    Node* n = head;
    for (int i = 0; n && i < index; ++i) n = n->next;
    return n;
}

Node* DList::containsNode(void* p) const
{
    for (Node* n = head; n; n = n->next)
        if (n->data == p) return n;
    return nullptr;
}

// The payload p is never released; when p is absent, q goes to the tail instead.
Node* DList::replaceNode(void* p, void* q)
{
    Node* n = containsNode(p);
    if (!n) return appendTail(q);
    n->data = q;
    return n;
}

void DList::freeCell(Node* node)
{
    void* p = node->data;
    dropNode(node);
    std::free(p);
}

// p is freed even when no node holds it.
void DList::freeNode(void* p)
{
    Node* n = containsNode(p);
    std::free(p);
    if (n) dropNode(n);
}

void DList::freeNodes()
{
    while (head) freeCell(head);
}

void DList::removeNodes()
{
    while (head) removeCell(head);
}

// The array is malloc'd and the caller frees it; the result is null for an empty list or a failed
// allocation.
void** DList::toArray() const
{
    if (count <= 0) return nullptr;
    void** array = static_cast<void**>(std::malloc(sizeof(void*) * static_cast<size_t>(count)));
    if (!array) return nullptr;
    int i = 0;
    for (Node* n = head; n; n = n->next) array[i++] = n->data;
    return array;
}

// Returns 1 only when the array cannot be made. The old nodes are deleted and new ones built, so
// Node pointers taken before sort no longer point into the list.
int DList::sort(Compare cmp)
{
    if (count <= 1) return 0;
    void** array = toArray();
    if (!array) return 1;
    const int n = count;
    QSort::quickSort(array, n, cmp);
    while (head) dropNode(head);
    for (int i = 0; i < n; ++i) appendTail(array[i]);
    std::free(array);
    return 0;
}

void QSort::quickSort(void** array, int n, DList::Compare cmp) { qsort_prv(array, 0, n - 1, cmp); }

// The middle element serves as pivot and is moved to first; smaller elements gather behind it, and
// the pivot then drops into place at i. Example: 3,1,2 becomes 1,3,2, where pivot 1 stays at 0,
// and then 3,2 partitions to 2,3.
void QSort::qsort_prv(void** array, int first, int last, DList::Compare cmp)
{
    while (first < last) {
        std::swap(array[first], array[(first + last) / 2]);
        void* pivot = array[first];
        int i = first;
        for (int j = first + 1; j <= last; ++j)
            if (cmp(array[j], pivot) < 0) std::swap(array[++i], array[j]);
        std::swap(array[first], array[i]);
        qsort_prv(array, first, i - 1, cmp);
        first = i + 1;
    }
}

// Example: {5, 0, 3, 2} starts at index 2 and ends at 3. Index 0 wins only when no later entry is
// positive, so {1, 4} gives 1.
int Minimum(const int32_t* values, int n)
{
    int r = 0;
    for (int k = 1; k < n; ++k) {
        if (values[k] > 0) {
            r = k;
            break;
        }
    }
    for (int k = r; k < n; ++k)
        if (values[k] > 0 && values[k] < values[r]) r = k;
    return r;
}

} // namespace zqrepair
