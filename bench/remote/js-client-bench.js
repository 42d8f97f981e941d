// js-client-bench.js DATABASE_URL WRITES ROUNDS: one run of the database's own JavaScript client
// on the same work as bench_remote_database: ROUNDS single writes one after the other (each one's
// round trip), then WRITES point records written at once (seconds from the first call until the
// server has answered all). Removes what it wrote, then prints {"seconds":..,"roundTripsMs":[..]}.
const firebase = require('firebase/app');
require('firebase/database');

const [url, writes, rounds] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4])];
const database = firebase.initializeApp({ databaseURL: url }).database();

function pointRecord(order) {
  return { XY: `28.${order},41.015137`, Speed: String(order % 130), Time: '14.06.2024 08:15', Order: order, UnitLabel: 'km/h' };
}

(async () => {
  await new Promise((resolve) => database.ref('.info/connected').on('value', (s) => s.val() && resolve()));
  const roundTripsMs = [];
  for (let round = 0; round < rounds; ++round) {
    const start = process.hrtime.bigint();
    await database.ref('bench/js/roundTrip').set(round);
    roundTripsMs.push(Number(process.hrtime.bigint() - start) / 1e6);
  }

  const route = database.ref('bench/js/RecordList/route');
  const start = process.hrtime.bigint();
  const answers = [];
  for (let order = 1; order <= writes; ++order)
    answers.push(route.push().set(pointRecord(order)));
  await Promise.all(answers);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;

  // The next client meets the server as this one did.
  await database.ref('bench/js').remove();
  console.log(JSON.stringify({ seconds, roundTripsMs }));
  process.exit(0);
})().catch((error) => { console.error(error); process.exit(1); });
