// read-value.js DATABASE_URL PATH [ID_TOKEN]: prints the value at PATH as JSON, read once by the
// database's own JavaScript client, signed in with ID_TOKEN when given. Exits non-zero when the
// read fails or takes over 20 s.
const firebase = require('firebase/app');
require('firebase/database');
const { initStandalone } = require('@firebase/database');

const [url, path, token] = process.argv.slice(2);
const app = firebase.initializeApp({ databaseURL: url });
// The client asks its app for the token to present; this app hands out the one given.
const signedIn = () => ({
  name: 'reader',
  options: { databaseURL: url },
  INTERNAL: {
    getToken: async () => ({ accessToken: token }),
    addAuthTokenListener: () => {},
    removeAuthTokenListener: () => {},
  },
});
const database = token ? initStandalone(signedIn(), url, firebase.SDK_VERSION, false).instance : app.database();
setTimeout(() => { console.error('read timed out'); process.exit(2); }, 20000).unref();
database.ref(path).once('value').then(
  (snapshot) => { console.log(JSON.stringify(snapshot.val())); process.exit(0); },
  (error) => { console.error(error.message); process.exit(1); });
