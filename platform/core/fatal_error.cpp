#include "core/fatal_error.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace mx {

namespace {

void DefaultFatal(int code, const std::string& message) {
    // stdio, not iostream: the streams' start-up cost would be paid by every run.
    std::fprintf(stderr, "运行时出错! 错误代码：%d 错误信息：%s\n", code, message.c_str());
}

FatalHandler& CurrentHandler() {
    // Set once by the toolkit at start, and by tests; not program state.
    static FatalHandler handler = DefaultFatal;
    return handler;
}

}  // namespace

std::string FatalMessage(int code) {
    switch (code) {
        case kIndexPastEnd:
            return "数组成员引用下标超出定义范围";
        case kIndexBelowFirst:
            return "数组成员引用下标必须大于等于1";
        case kTypeMismatch:
            return "数据或数组类型不匹配";
        case kWindowNotLoaded:
            return "未载入欲访问窗口组件所在的窗口";
        default:
            return "未知错误";
    }
}

FatalHandler SetFatalHandler(FatalHandler handler) {
    return std::exchange(CurrentHandler(), std::move(handler));
}

void RaiseFatal(int code) {
    if (CurrentHandler())
        CurrentHandler()(code, FatalMessage(code));
    std::_Exit(-1);
}

}  // namespace mx
