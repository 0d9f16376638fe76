export type * from './common';
export type * from './auth';
export type * from './social';
export type * from './messages';
export type * from './community';
export type * from './notifications';
export { DIRECTORY_CATEGORIES } from './community';
