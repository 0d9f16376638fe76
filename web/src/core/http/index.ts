export { api } from './apiClient';
export { plainHttp } from './plainHttp';
export { authorizedFetch, type AuthorizedFetchOptions } from './authorizedFetch';
export { getErrorMessage, serviceErrorCode, type ServiceErrorBody } from './errorMessage';
export { uploadToPresignedTarget, UploadError, type PresignedUploadTarget } from './presignedUpload';
export { apiPath, encodePathSegment, InvalidPathSegmentError } from './urlPath';
export {
  assertHandoffCode,
  assertInviteCode,
  isValidHandoffCode,
  isValidInviteCode,
  InvalidCodeError,
} from './externalCodes';
