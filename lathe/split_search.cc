// Placeholder until the split search lands.
#include "lathe/split_search.h"
