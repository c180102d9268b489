#pragma once

// The whole parser of a call whose successful reply carries nothing to read (internal to the
// library): check the status, retry once on a transient failure, report.

#include "api/ApiParse.h"

template <class Ret>
void ParseNoFields(void* api, QNetworkReply* reply, ApiReply* apiReply, const char* tag, const QVector<int>& accepted,
                   typename ApiParse<Ret>::Method method)
{
    ApiParse<Ret> parse(api, reply, apiReply);
    parse.Check(QString::fromLatin1(tag), accepted, method);
    parse.Finish();
}
