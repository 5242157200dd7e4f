#ifndef ZQREPAIR_DLIST_H
#define ZQREPAIR_DLIST_H

#include <cstdint>

namespace zqrepair {

// A node of a DList; it links itself in on construction and out on destruction.
struct Node {
    void* data = nullptr;
    Node* prev = nullptr;
    Node* next = nullptr;

    Node(Node* p, void* d, Node* n);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
};

// A doubly linked list of untyped payloads that owns them: every operation that takes a
// node out releases its payload too (through the list's release function, or `free` for
// the free* operations), except sort, joinTailList, appendList and replaceNode.
class DList {
public:
    typedef void (*Release)(void*);
    typedef int (*Compare)(const void* a, const void* b);

    // The release function matching payloads made with `new T`.
    template <typename T>
    static void deleteAs(void* p)
    {
        delete static_cast<T*>(p);
    }

    explicit DList(Release release = nullptr);
    DList(void** array, int n, Release release = nullptr);
    ~DList();
    DList(const DList&) = delete;
    DList& operator=(const DList&) = delete;

    Node* appendTail(void* p);
    Node* appendHead(void* p);
    Node* insertAfter(Node* node, void* p);
    // Moves the other list's nodes, in order, in front of this list's first node; the
    // other list is left empty, so every payload stays owned by exactly one list.
    void appendList(DList& other);
    int joinTailList(DList& other);
    void* popHead();
    void* popTail();
    void removeCell(Node* node);
    int removeNode(void* p);
    int removeNode(int index);
    Node* getNode(int index) const;
    Node* containsNode(void* p) const;
    Node* replaceNode(void* p, void* q);
    void freeCell(Node* node);
    void freeNode(void* p);
    void freeNodes();
    void removeNodes();
    void** toArray() const;
    int sort(Compare cmp);

    Node* head = nullptr;
    Node* tail = nullptr;
    int32_t count = 0;

private:
    // Unlinks and destroys a node without touching its payload.
    void dropNode(Node* node);
    void release(void* p) const;

    Release m_release;
};

// The quicksort of DList::sort: recursion into the left part, a loop over the right.
class QSort {
public:
    static void quickSort(void** array, int n, DList::Compare cmp);
    static void qsort_prv(void** array, int first, int last, DList::Compare cmp);
};

// Index of the smallest strictly positive entry, searched from index 1 (0 when none).
int Minimum(const int32_t* values, int n);

} // namespace zqrepair

#endif
