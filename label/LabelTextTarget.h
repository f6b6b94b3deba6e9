#pragma once
// Where the label writer appends its text: a label or print file, or the copy
// buffer. Pictures are written through the same target.
#include <cstddef>
#include <string>
#include <string_view>

class TLabelTextTarget {
public:
    virtual ~TLabelTextTarget() = default;
    virtual void WriteLabelBytes(const char* bytes, size_t count) = 0;
    void WriteLabelText(std::string_view text) { WriteLabelBytes(text.data(), text.size()); }
};

// Collects the text in memory.
class TLabelTextString final : public TLabelTextTarget {
public:
    void WriteLabelBytes(const char* bytes, size_t count) override { Text.append(bytes, count); }
    std::string Text;
};
