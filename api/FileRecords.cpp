#include "api/FileRecords.h"

file_info::~file_info() = default;

folder_info::folder_info()
{
    type = 4;
}

folder_info::~folder_info() = default;
