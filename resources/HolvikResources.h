#pragma once

// Registers the compiled-in resources (pictures and catalogues) of the static resource library.
void HolvikInitResources();
