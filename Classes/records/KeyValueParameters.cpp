/*
 * Defines the tables as function-local statics: they are built on first use, and they outlive the
 * managers, which keep only a reference to their definition.
 */
#include "records/KeyValueParameters.h"

const HxTableDefinition& PlayerParameterManager::definition() {
    static const HxTableDefinition table{"PlayerParameter",
                                         {{"name", "TEXT"}, {"value", "INTEGER DEFAULT 0"}}};
    return table;
}

const HxTableDefinition& SystemParameterManager::definition() {
    static const HxTableDefinition table{"SystemParameter",
                                         {{"name", "TEXT"}, {"value", "INTEGER DEFAULT 0"}}};
    return table;
}

const HxTableDefinition& BigParameterManager::definition() {
    static const HxTableDefinition table{"BigParameter", {{"name", "TEXT"}, {"value", "TEXT"}}};
    return table;
}
