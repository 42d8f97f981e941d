// read-value.js DATABASE_URL PATH: prints the value at PATH as JSON, read once by the
// database's own JavaScript client. Exits non-zero when the read fails or takes over 20 s.
const firebase = require('firebase/app');
require('firebase/database');

const [url, path] = process.argv.slice(2);
const app = firebase.initializeApp({ databaseURL: url });
setTimeout(() => { console.error('read timed out'); process.exit(2); }, 20000).unref();
app.database().ref(path).once('value').then(
  (snapshot) => { console.log(JSON.stringify(snapshot.val())); process.exit(0); },
  (error) => { console.error(error.message); process.exit(1); });
