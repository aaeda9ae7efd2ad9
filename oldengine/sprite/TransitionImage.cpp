/*
 * Keeps a layer's picture by reference count, taking the new reference first so that setting the
 * same picture again cannot destroy it.
 */
#include "oldengine/sprite/TransitionImage.h"

#include "oldengine/window/ImageBase.h"

namespace sprite {

TransitionImage::~TransitionImage() { lang::release(image); }

void TransitionImage::setImage(window::ImageBase* picture)
{
    if (picture)
        picture->addRef();
    lang::release(image);
    image = picture;
}

} // namespace sprite
