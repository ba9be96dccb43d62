#pragma once
// Fatal run-time errors. The window toolkit installs the real action (the "错误" box,
// then exit status -1); tests install a handler that records the call and throws.
#include <functional>
#include <string>

namespace mx {

enum FatalCode : int {
    kIndexPastEnd = 1,     // "数组成员引用下标超出定义范围"
    kIndexBelowFirst = 4,  // "数组成员引用下标必须大于等于1"
    kTypeMismatch = 5,     // "数据或数组类型不匹配"
    kWindowNotLoaded = 0,  // "未载入欲访问窗口组件所在的窗口" (shown without a code)
};

// The message that belongs to a code.
std::string FatalMessage(int code);

// The handler must not return; if it does, the program ends with status -1 anyway.
using FatalHandler = std::function<void(int code, const std::string& message)>;
// Returns the previous handler.
FatalHandler SetFatalHandler(FatalHandler handler);
[[noreturn]] void RaiseFatal(int code);

}  // namespace mx
