#pragma once
// A log line's text gathered on the stack, so that writing it allocates nothing (a line of parts
// that fmt's one format string cannot spell, such as a list); what does not fit is cut.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace SortingText {

template <std::size_t N>
class StackText {
public:
    StackText& append(std::string_view text) {
        const std::size_t n = std::min(text.size(), N - size_);
        std::copy_n(text.data(), n, data_.data() + size_);
        size_ += n;
        return *this;
    }
    std::string_view view() const { return {data_.data(), size_}; }

private:
    std::array<char, N> data_;
    std::size_t size_ = 0;
};

}  // namespace SortingText
