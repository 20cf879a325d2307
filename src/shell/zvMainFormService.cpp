/*
 * Passes the core's requests to whichever main form FindService returns at that moment.
 */
#include "zvMainFormService.h"
#include "TMainReaderForm.h"
#include "zvAppContext.h"

QObject* TMainFormService::Window()
{
    return FindService<TMainReaderForm>();
}

bool TMainFormService::CloseQuery()
{
    TMainReaderForm* main = FindService<TMainReaderForm>();
    return !main || main->FormCloseQuery();
}
