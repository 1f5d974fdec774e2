#include "StoreFactory.h"

namespace graz::server {

std::unique_ptr<Store> openStore(const Settings& s) {
    int connections = static_cast<int>(dbConnectionsFor(s));
    std::chrono::seconds deadline(s.dbTimeoutSeconds);
    return Store::open(s.store == "postgres"
                           ? openPostgres(s.postgres, connections, deadline)
                           : openSqlite(s.sqlitePath, s.sqliteSynchronous, connections, deadline));
}

}  // namespace graz::server
