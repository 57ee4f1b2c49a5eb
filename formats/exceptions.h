// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The exception family the game's code catches, and the errors of reading files
// and pictures. The class layer adds its own (EMCIDeviceError, in
// platform/mediaplayer.h). Messages are CP932 bytes, like every string of the
// game; they are converted only where they are shown.

#include <exception>
#include <string>

#include "formats/text.h"

namespace formats {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    // The message as CP932 bytes, without the "." the error box adds.
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    virtual const char* ClassName() const { return "Exception"; }

private:
    std::string message_;
};

// File input and output. ErrorCode carries the I/O code of the game's code table.
class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    // A code with a message of our own, for failures the code table has no text for.
    EInOutError(int code, std::string message) : Exception(std::move(message)), code_(code) {}

    int ErrorCode() const { return code_; }
    const char* ClassName() const override { return "EInOutError"; }

    // The message the table gives for a code: the fixed texts, or "I/O ｴﾗｰ (n)".
    static std::string MessageFor(int code);

private:
    int code_;
};

#define VELMORA_EXCEPTION_CLASS(Name)                            \
    class Name : public Exception {                              \
    public:                                                      \
        using Exception::Exception;                              \
        const char* ClassName() const override { return #Name; } \
    }

// The same failure with the name of the file it came from after its message,
// for readers that see only bytes: "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です: RVSTD03.bmp". name is
// the file as the system spells it; it is shown through ShownPath.
template <class E>
E NamingFile(const E& e, const std::string& name) {
    return E(e.Message() + ": " + ShownPath(name));
}

VELMORA_EXCEPTION_CLASS(EFOpenError);
VELMORA_EXCEPTION_CLASS(EInvalidGraphic);
VELMORA_EXCEPTION_CLASS(EJPEGException);

#undef VELMORA_EXCEPTION_CLASS

}  // namespace formats
