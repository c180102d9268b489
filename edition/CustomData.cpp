/*
 * A base hook with no parent, whose every operation does nothing. The lifecycle and request calls
 * return at once, and GetUserInfo gives a default record.
 */
#include "edition/CustomData.h"

CustomData::CustomData()
    : QObject(nullptr)
{
}

CustomData::~CustomData() = default;

void CustomData::Start() {}

void CustomData::Stop() {}

void CustomData::CloseConnection() {}

void CustomData::Refresh() {}

custom_user_info CustomData::GetUserInfo(quint64, quint64)
{
    return custom_user_info();
}

void CustomData::RequestUserInfo(quint64, quint64) {}

void CustomData::RequestAllUserInfo() {}

void CustomData::RequestCallHotline(quint64, quint64, quint64) {}

void CustomData::RequestCallMobile(quint64, quint64, quint64) {}
