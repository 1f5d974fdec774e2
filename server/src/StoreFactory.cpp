#include "StoreFactory.h"

namespace graz::server {

std::unique_ptr<Store> openStore(const Settings& s) {
    int connections = static_cast<int>(dbConnectionsFor(s));
    return Store::open(s.store == "postgres"
                           ? openPostgres(s.postgres, connections)
                           : openSqlite(s.sqlitePath, s.sqliteSynchronous, connections));
}

}  // namespace graz::server
