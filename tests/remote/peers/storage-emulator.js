// storage-emulator.js PORT [PROJECT]: the file store emulator of firebase-tools on 127.0.0.1,
// with its Java rules engine replaced by one that allows everything (the emulator's HTTP side is
// plain Node; only the rules need Java). It reaches into firebase-tools' own modules, so the
// version is pinned by the set-up script.
const path = require('path');
const lib = path.join(path.dirname(require.resolve('firebase-tools/package.json')), 'lib');
const { StorageEmulator } = require(path.join(lib, 'emulator/storage'));
const { EmulatorRegistry } = require(path.join(lib, 'emulator/registry'));

const port = Number(process.argv[2]);
const projectId = process.argv[3] || 'demo-test';
const allowAll = {
  start: async () => ({ errors: [], warnings: [] }),
  stop: async () => {},
  getRuleset: () => ({ verify: async () => ({ permitted: true, issues: { exist: () => false, all: [] } }) }),
};

(async () => {
  const emulator = new StorageEmulator({ projectId, host: '127.0.0.1', port, auto_download: false,
                                         rules: { name: 'allow-all', content: '' } });
  emulator._rulesRuntime.start = async () => {};
  emulator._rulesRuntime.stop = async () => {};
  emulator._rulesManager = allowAll;
  emulator.createRulesManager = () => allowAll;
  await EmulatorRegistry.start(emulator);
  console.log(`listening on http://127.0.0.1:${port}`);
  const stop = () => {
    setTimeout(() => process.exit(0), 3000).unref();
    EmulatorRegistry.stop('storage').finally(() => process.exit(0));
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
})().catch((error) => { console.error('FAILED', error); process.exit(1); });
