// database-server.js [firebase-server's options]: firebase-server, with one fault of its rules
// check mended first. After each write the server keeps the rules engine's database as the
// writer's identity, and a connection that presented no credential is judged with whatever
// identity that database holds: the last writer's. Here a missing credential is judged as
// unauthenticated (auth == null), as the hosted service judges it.
const path = require('path');
const serverDir = path.dirname(require.resolve('firebase-server/package.json'));
const targaryen = require(require.resolve('targaryen', { paths: [serverDir] }));

const Database = Object.getPrototypeOf(targaryen.database({ rules: {} }, null));
const as = Database.as;
// The engine's databases are frozen, and its copies keep the identity when given none.
Database.as = function (auth) {
  if (auth != null)
    return as.call(this, auth);
  return new this.constructor({ rules: this.rules, data: this.root, auth: null, debug: this.debug });
};

require(path.join(serverDir, 'bin/firebase-server.js'));
