#include "TextTables.h"

// Placeholder tables until the real ones land.
preferenceMap get_en_lang()
{
    return {};
}

preferenceMap get_de_lang()
{
    return {};
}

preferenceMap get_fr_lang()
{
    return {};
}

preferenceMap get_es_lang()
{
    return {};
}

preferenceMap get_pt_lang()
{
    return {};
}

preferenceMap get_tr_lang()
{
    return {};
}
