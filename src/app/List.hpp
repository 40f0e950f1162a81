#pragma once

// The program's doubly linked list. It never owns the values it holds:
// owners delete what they own before clearing a list.

template <class T>
struct DListNode {
    T data;
    DListNode* next;
    DListNode* prev;
};

template <class T>
class List;

// Walks a List. Passed by value to say where an operation starts.
template <class T>
class DListIterator {
public:
    DListIterator() : list(nullptr), node(nullptr) {}
    DListIterator(List<T>* l, DListNode<T>* n) : list(l), node(n) {}

    void start() { node = list ? list->head : nullptr; }
    void end() { node = list ? list->tail : nullptr; }
    void forth() { if (node) node = node->next; }
    void back() { if (node) node = node->prev; }
    bool valid() const { return node != nullptr; }
    T& item() { return node->data; }

    List<T>* list;
    DListNode<T>* node;
};

template <class T>
class List {
public:
    List() : head(nullptr), tail(nullptr), count(0) {}
    ~List() { clear(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    void append(T value) {
        DListNode<T>* n = new DListNode<T>{value, nullptr, tail};
        if (tail) tail->next = n; else head = n;
        tail = n;
        count++;
    }

    void prepend(T value) {
        DListNode<T>* n = new DListNode<T>{value, head, nullptr};
        if (head) head->prev = n; else tail = n;
        head = n;
        count++;
    }

    // Inserts before the iterator's node; an invalid iterator appends.
    void insertBefore(DListIterator<T>& it, T value) {
        if (!it.node) { append(value); return; }
        DListNode<T>* at = it.node;
        DListNode<T>* n = new DListNode<T>{value, at, at->prev};
        if (at->prev) at->prev->next = n; else head = n;
        at->prev = n;
        count++;
    }

    // Inserts after the iterator's node; an invalid iterator prepends.
    void insertAfter(DListIterator<T>& it, T value) {
        if (!it.node) { prepend(value); return; }
        DListNode<T>* at = it.node;
        DListNode<T>* n = new DListNode<T>{value, at->next, at};
        if (at->next) at->next->prev = n; else tail = n;
        at->next = n;
        count++;
    }

    void removeHead() {
        if (!head) return;
        DListNode<T>* n = head;
        head = n->next;
        if (head) head->prev = nullptr; else tail = nullptr;
        delete n;
        count--;
    }

    void removeTail() {
        if (!tail) return;
        DListNode<T>* n = tail;
        tail = n->prev;
        if (tail) tail->next = nullptr; else head = nullptr;
        delete n;
        count--;
    }

    // Unlinks the iterator's node; the iterator moves on to the next node.
    void remove(DListIterator<T>& it) {
        DListNode<T>* n = it.node;
        if (!n) return;
        it.node = n->next;
        if (n->prev) n->prev->next = n->next; else head = n->next;
        if (n->next) n->next->prev = n->prev; else tail = n->prev;
        delete n;
        count--;
    }

    // Frees every node; the values are left alone.
    void clear() {
        while (head) removeHead();
    }

    DListIterator<T> getIterator() { return DListIterator<T>(this, head); }
    int size() const { return count; }

    DListNode<T>* head;
    DListNode<T>* tail;
    int count;
};
