#pragma once

// The library's plain callback for a request that a window issues on its own Holvikapi object
// with itself as the context: the typed result goes to one of the window's members. The window's
// requests end with its library object, so no answer outlives the window.
//
//     api_->get_edge_base(arg, this, &ApiAnswer<HeadWidget, get_edge_base_Ret, &HeadWidget::OnEdgeBase>);

#include "api/ApiTypes.h"

template <class Window, class Ret, void (Window::*Member)(const Ret&)>
void ApiAnswer(void* context, common_Ret* result)
{
    (static_cast<Window*>(context)->*Member)(*static_cast<const Ret*>(result));
}
