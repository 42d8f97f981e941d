// auth-emulator.js PORT [PROJECT]: the authentication emulator of firebase-tools on 127.0.0.1
// (plain Node). It signs up anonymous users, refreshes their tokens and deletes them; its ID
// tokens are unsigned, which firebase-server without a secret reads as it reads any token.
const path = require('path');
const lib = path.join(path.dirname(require.resolve('firebase-tools/package.json')), 'lib');
const { AuthEmulator, SingleProjectMode } = require(path.join(lib, 'emulator/auth'));
const { EmulatorRegistry } = require(path.join(lib, 'emulator/registry'));

const port = Number(process.argv[2]);
const projectId = process.argv[3] || 'demo-test';

(async () => {
  const emulator = new AuthEmulator({ projectId, host: '127.0.0.1', port,
                                      singleProjectMode: SingleProjectMode.NO_WARNING });
  await EmulatorRegistry.start(emulator);
  console.log(`listening on http://127.0.0.1:${port}`);
  const stop = () => {
    setTimeout(() => process.exit(0), 3000).unref();
    EmulatorRegistry.stop('auth').finally(() => process.exit(0));
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
})().catch((error) => { console.error('FAILED', error); process.exit(1); });
