/*
 * Holds the installed picture source in one process-wide pointer, replaced by each Install and
 * read by Get.
 */
#include "org/ProfilePictureSource.h"

namespace {
ProfilePictureSource* g_source = nullptr;
}  // namespace

ProfilePictureSource::~ProfilePictureSource() = default;

ProfilePictureSource* ProfilePictureSource::Get()
{
    return g_source;
}

void ProfilePictureSource::Install(ProfilePictureSource* source)
{
    g_source = source;
}
