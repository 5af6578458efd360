#include "engine/channel.h"

#include <new>
#include <utility>

namespace zk::engine {

ChannelEvent* Channel::insert(const ChannelEvent& record) {
    auto* node = new (std::nothrow) ChannelEvent(record);
    if (!node) return nullptr;
    node->next = node->prev = nullptr;
    // Walking back over events of equal or later time stops after the last earlier event;
    // in a time-ordered list that is the place the walk from the head would find.
    ChannelEvent* before = lastEvent;
    while (before && !(before->time < node->time)) before = before->prev;
    ChannelEvent* after = before ? before->next : firstEvent;
    node->prev = before;
    node->next = after;
    (before ? before->next : firstEvent) = node;
    (after ? after->prev : lastEvent) = node;
    ++eventCount;
    return node;
}

void Channel::remove(ChannelEvent* event) {
    if (!event) return;
    if (cursor == event) cursor = event->next;
    (event->prev ? event->prev->next : firstEvent) = event->next;
    (event->next ? event->next->prev : lastEvent) = event->prev;
    delete event;
    --eventCount;
}

void Channel::clearEvents() {
    for (ChannelEvent* e = firstEvent; e;) {
        ChannelEvent* next = e->next;
        delete e;
        e = next;
    }
    firstEvent = lastEvent = cursor = nullptr;
    eventCount = 0;
}

void Channel::sortEvents() {
    // The records move between the nodes, so the first node and the cursor node keep their
    // places in the list while their contents are sorted.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (ChannelEvent* e = firstEvent; e && e->next; e = e->next) {
            if (e->next->time < e->time) {
                ChannelEvent* a = e;
                ChannelEvent* b = e->next;
                ChannelEvent* an = a->next; ChannelEvent* ap = a->prev;
                ChannelEvent* bn = b->next; ChannelEvent* bp = b->prev;
                std::swap(*a, *b);
                a->next = an; a->prev = ap;
                b->next = bn; b->prev = bp;
                swapped = true;
            }
        }
    }
}

}  // namespace zk::engine
