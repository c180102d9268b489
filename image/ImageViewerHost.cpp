/*
 * Holds the single registered host in a file-scope pointer; Set replaces it, and Get returns it,
 * or null before any Set.
 */
#include "image/ImageViewerHost.h"

namespace {
ImageViewerHost* g_imageViewerHost = nullptr;
}

ImageViewerHost::~ImageViewerHost() = default;

void ImageViewerHost::Set(ImageViewerHost* host)
{
    g_imageViewerHost = host;
}

ImageViewerHost* ImageViewerHost::Get()
{
    return g_imageViewerHost;
}
