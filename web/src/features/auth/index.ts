export { LoginScreen } from './LoginScreen';
export { SignedInPage } from './SignedInPage';
