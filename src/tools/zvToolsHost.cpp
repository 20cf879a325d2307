/*
 * One function-local static, built on the first call and shared by all callers.
 */
#include "zvToolsHost.h"

TToolsHost& ToolsHost()
{
    static TToolsHost host;
    return host;
}
