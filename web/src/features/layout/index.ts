/** The signed-in page: server rail, side column, centre, member list and the connection banner. */
export { AppPage } from './AppPage';
export { ConnectionBanner } from './shell/ConnectionBanner';
