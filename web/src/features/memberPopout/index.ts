/** The member card that opens beside a name in the member list or the timeline. */
export { MemberPopout } from './MemberPopout';
