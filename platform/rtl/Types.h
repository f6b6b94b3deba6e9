#pragma once
// The runtime's basic types.
#include "platform/os/WinTypes.h"

#include <QMetaType>

#include <functional>
#include <string>

// Bytes in the ANSI code page (Windows-1252 unless configured otherwise).
using AnsiString = std::string;
// UTF-16 text.
using WideString = std::u16string;
// An unsigned 32-bit number.
using LongWord = uint32_t;
// Days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;

// Root of the runtime's classes, so that event handlers can take any sender.
class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::u16string)
