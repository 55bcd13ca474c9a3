#include "platform/ui/headless/ui_headless.h"

#include <cstdio>

#include "platform/ui/ui_msgbox.h"

int UiHeadless_MessageBox(const char* text, const char* caption, uint32_t type)
{
    int answer = Ui_MessageBoxDefaultAnswer(type);
    std::fprintf(stderr, "[%s] %s (answered %d)\n", caption ? caption : "", text ? text : "", answer);
    return answer;
}
