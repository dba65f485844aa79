#pragma once
// Stable orders of lists whose entries are too large to move while sorting:
// the sort works on indices and the list is put in order, or read through
// the order, afterwards.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

// Indices into a list in the order its entries are drawn; empty when the
// list is in that order already.
using Order = std::vector<uint32_t>;

// A bottom-up merge sort of the indices 0..count-1 under a comparator of
// indices, from runs sorted by insertion; on ties the earlier index comes
// first. A list already in order is only checked and leaves the order empty.
// The scratch buffer is the caller's, so it can be kept from call to call.
template <typename Less>
void StableOrder(size_t count, Order& order, Order& scratch, Less less) {
    order.clear();
    bool inOrder = true;
    for (size_t i = 1; i < count && inOrder; ++i)
        inOrder = !less(uint32_t(i), uint32_t(i - 1));
    if (inOrder)
        return;

    order.resize(count);
    scratch.resize(count);
    constexpr size_t kRun = 8;
    for (size_t start = 0; start < count; start += kRun) {
        const size_t end = std::min(start + kRun, count);
        for (size_t i = start; i < end; ++i) {
            const auto index = static_cast<uint32_t>(i);
            size_t j = i;
            for (; j > start && less(index, order[j - 1]); --j)
                order[j] = order[j - 1];
            order[j] = index;
        }
    }
    uint32_t* from = order.data();
    uint32_t* to = scratch.data();
    for (size_t width = kRun; width < count; width *= 2) {
        for (size_t start = 0; start < count; start += 2 * width) {
            const size_t middle = std::min(start + width, count);
            const size_t end = std::min(start + 2 * width, count);
            size_t left = start;
            size_t right = middle;
            size_t out = start;
            while (left < middle && right < end)
                to[out++] = less(from[right], from[left]) ? from[right++] : from[left++];
            while (left < middle)
                to[out++] = from[left++];
            while (right < end)
                to[out++] = from[right++];
        }
        std::swap(from, to);
    }
    if (from != order.data())
        std::copy(from, from + count, order.data());
}

// Puts the list in order: the entries the order covers in that order, then
// those after them.
template <typename List>
void Reorder(List& list, const Order& order) {
    List settled;
    settled.reserve(list.size());
    for (const uint32_t index : order)
        settled.push_back(std::move(list[index]));
    for (size_t i = order.size(); i < list.size(); ++i)
        settled.push_back(std::move(list[i]));
    list.swap(settled);
}

}  // namespace Engine
